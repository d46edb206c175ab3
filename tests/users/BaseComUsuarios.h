#pragma once

#include "BaseComEsquema.h"
#include "LocalSchema.h"
#include "Usuarios.h"

// The program's schema with user 1 as every start leaves it (the administrator "admin", without a
// password) and a user "operador" who may sign in with SenhaOperador.
struct BaseComUsuarios : BaseComEsquema {
    static inline const QString SenhaOperador = QStringLiteral("Senha-Do-Operador-7391");
    qint64 Operador = 0;

    explicit BaseComUsuarios(TMotor Motor) : BaseComEsquema(Motor) {
        Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA (IDC_PESSOA, NOME) VALUES (1, 'EMPRESA')"));
        Db.FollowGivenKeys(QStringLiteral("PESSOA"));
        Db.ExecSQL(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (1)"));
        Db.ExecSQL(UserAccessSeedStatement());
        Operador = NovoUsuario(QStringLiteral("OPERADOR DA BALANÇA"));
        GravaUsuario(Db, {Operador, QStringLiteral("operador"), SenhaOperador, TPerfil::Operador, false},
                     TLimitesSenha::Minimo());
    }

    // A person with a user's role, without access data yet.
    qint64 NovoUsuario(const QString& Nome) {
        StatementPtr Pessoa = Db.Prepare(QStringLiteral("INSERT INTO PESSOA (NOME) VALUES (?)"));
        Pessoa->Bind(1, Nome, FieldKind::String);
        Pessoa->StepToEnd();
        const qint64 Idc = Db.GetLastAutoGenValue();
        StatementPtr Usuario =
            Db.Prepare(QStringLiteral("INSERT INTO PESSOA_USUARIO (IDC_PESSOA) VALUES (?)"));
        Usuario->Bind(1, Idc, FieldKind::Integer);
        Usuario->StepToEnd();
        return Idc;
    }
};
