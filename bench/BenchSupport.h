#pragma once

#include <QString>

#include <functional>
#include <vector>

class DbConnection;
class QElapsedTimer;

// Peak resident memory of this process, in MB.
double PeakResidentMb();

// The timer's time so far, in milliseconds.
double Ms(const QElapsedTimer& Timer);

// The middle value; 0 for none.
double Median(std::vector<double> Values);

// The best of three timed runs of Work, Prepare run untimed before each.
double MelhorDeTres(const std::function<void()>& Prepare, const std::function<void()>& Work);

// Adds Count weighings, each with its eight snapshot rows and an entry reading, in one transaction
// of plain SQL through the program's own schema (the triggers number and weigh them). As at a
// station: a few thousand plates and drivers, hundreds of customers, a few dozen products, and a
// third of the weighings still waiting for their exit.
void FillWeighings(DbConnection& Connection, int Count);

// Milliseconds to prepare Sql and step every row, reading every column straight from the engine's
// statement: the floor the program's own code is compared with.
double QueryFloorMs(DbConnection& Connection, const QString& Sql);
