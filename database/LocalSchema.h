#pragma once

#include <QStringList>

// The statements that create the database's tables, triggers and view, in the order they run
// at every opening. Each is guarded by IF NOT EXISTS, so an existing file keeps what it has.
const QStringList& LocalSchemaStatements();

// Indexes created after the statements above, at every opening too.
const QStringList& LocalIndexStatements();

// How many weighings there are, as the weighings list reads it (VW_QUANTIDADE_PESAGEM, column
// QUANTIDADE): counted here, where an index answers at once; the server keeps a counter instead
// (ServerSchema.cpp). Created after the indexes at every opening.
const QString& LocalWeighingCountStatement();

// The station's settings (key and value), created after the indexes at every opening; a file
// without it reads every setting as its default.
const QString& LocalSettingsStatement();

// The guard every writer of the file meets, created after the settings table at every opening: a
// reading of a type its weighing already holds, or any further reading of a single weighing, is
// refused with a message for the operator. A weighing's readings are never replaced.
const QString& LocalReadingGuardStatement();
// What that guard says, on every engine.
const QString& ReadingRefusedMessage();

// The ticket numbers a restored file must not give again (NUMERACAO_PISO, column MINIMO): a new
// weighing whose number the documented trigger gives at or below the highest MINIMO takes the next
// one above it instead. Created on its own after the reading guard, at every opening.
const QStringList& LocalTicketFloorStatements();

// Who may sign in (USUARIO_ACESSO), beside the documented PESSOA_USUARIO, whose SENHA stays empty:
// each user's log-in (unique whatever its case), password hash, profile ('A' administrator, 'O'
// operator) and lock-out state. The server runs the same statements. Created on its own after the
// ticket floor, at every opening.
const QStringList& UserAccessStatements();
// Makes user 1 the administrator "admin", without a password, while no user has access data: run
// once user 1 exists, and again at every start (it then does nothing).
const QString& UserAccessSeedStatement();

// The trail of who did what (AUDITORIA): one row per action that changed or released data, with
// when, where (ESTACAO), who (IDC_USUARIO and the log-in of the moment), the action's code, the table
// and key it touched, the weighing's number, the values before and after (JSON) and the reason. Rows
// are only ever added: a trigger refuses changing or deleting one, on every engine. Created on its
// own after the users' access data, at every opening.
const QStringList& LocalAuditStatements();
// What that guard says.
const QString& AuditUnchangeableMessage();

// A weighing voided, never erased (PESAGEM_CANCELAMENTO: when, by whom, why; a void is never undone),
// the reason a weight was typed by hand (PESAGEM_LEITURA_MOTIVO, by reading) and who took each reading
// (PESAGEM_LEITURA_AUTOR: the user and their name then; the weighing's own user and operator snapshots
// are one row each, joined one to one by the grid view, while its entry and exit may be taken by two
// people). A voided weighing takes no further reading. Created on its own after the trail, at every opening.
const QStringList& LocalVoidStatements();
// What a reading of a voided weighing, or a change to a void, meets.
const QString& VoidedWeighingMessage();

// The weighing search's index (BuscaPesagem.h): its table, the table of weighings it has still to
// take in, the triggers that fill that one whoever writes the file, and the first filling of a
// file whose weighings came before the index. Run in one transaction after the indexes; each may
// fail on its own and is then skipped.
const QStringList& LocalSearchStatements();
