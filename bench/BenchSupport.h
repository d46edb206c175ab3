#pragma once

#include <QString>

class DbConnection;

// Peak resident memory of this process, in MB.
double PeakResidentMb();

// Adds Count weighings, each with its eight snapshot rows and an entry and exit reading, in one
// transaction of plain SQL through the program's own schema (the triggers number and weigh them).
void FillWeighings(DbConnection& Connection, int Count);
