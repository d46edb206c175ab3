#pragma once

#include "PesagemCancelada.h"
#include "PreparedReport.h"

// Marks every page of a voided weighing's prepared ticket: "CANCELADA" as a stamp across the
// ticket's frame, and above the signatures when it was voided and why. Apart from the template, so
// that no ticket of a weighing in force ever carries them.
void MarcaTicketCancelado(PreparedReport& Ticket, const TCancelamento& Cancelamento);
