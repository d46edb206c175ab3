#pragma once

#include <QString>
#include <QStringList>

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

// The benchmarks against a PostgreSQL server: `--servidor "<conexão>"` (libpq's keyword form)
// names it; empty when the arguments name none, and the benchmark runs on the station's file.
QString ServidorDosArgumentos(const QStringList& Args);

// The size a benchmark is asked for: the first argument that is a number, the server's connection
// string aside; Padrao when none is.
int NumeroDosArgumentos(const QStringList& Args, int Padrao);

// Prints the server's fsync and synchronous_commit; false, saying why, unless both are on: a
// figure taken on a server that does not wait for its disk says nothing of a station's.
bool ServidorGravaEmDisco(const QString& Servidor);

// A database of its own on the server for one run, with the program's schema and Pesagens weighings
// as FillWeighings leaves them (numbered, weighed, a third open, the search index caught up), copied
// from a template made once per size (vortim_bench_<Pesagens>) and dropped when this ends. The
// template is filled by set-based statements on the server with the triggers' results written
// out, not through the save path.
class BaseDeBench {
public:
    BaseDeBench(const QString& Servidor, int Pesagens);
    ~BaseDeBench();
    BaseDeBench(const BaseDeBench&) = delete;
    BaseDeBench& operator=(const BaseDeBench&) = delete;
    // The copy's connection string.
    const QString& Conexao() const { return FConexao; }

private:
    QString FServidor, FNome, FConexao;
};
