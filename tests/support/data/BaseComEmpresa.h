#pragma once

#include "BaseComEsquema.h"

// A database on Motor as the start-up checks leave it for the registers and the settings: the
// program's schema and person 1 as the company and the user. Set up on the program's connection and
// read on another, as another program would; what the program logs and shows is caught meanwhile.
struct BaseComEmpresa : BaseComEsquema {
    Recorder Record;
    explicit BaseComEmpresa(TMotor Motor) : BaseComEsquema(Motor) {
        // Without a key given, so that the server's generated keys go on after it.
        Executa(QStringLiteral("INSERT INTO PESSOA (NOME) VALUES ('EMPRESA');"
                               "INSERT INTO PESSOA_EMPRESA (IDC_PESSOA) VALUES (1);"
                               "INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1);"));
    }
    void Executa(const QString& Sql) { Db.ExecSQL(Sql); }
    QStringList Linhas(const QString& Sql) const { return LinhasDe(*this, Sql); }
    QString Valor(const QString& Sql) const { return Linhas(Sql).value(0); }
};
