/*
 * Builds the grid select's typed-weight columns: one EXISTS test per reading type, matching the
 * message bound to :digitado and yielding the mark bound to :marca.
 */
#include "PesoDigitado.h"

QString ColunasPesoDigitado() {
    const QString Coluna = QStringLiteral(
        "CASE WHEN EXISTS (SELECT 1 FROM PESAGEM_LEITURA lei WHERE lei.IDC_PESAGEM = grd.IDC_PESAGEM"
        " AND lei.TIPO = %1 AND lei.MENSAGEM = :digitado) THEN :marca ELSE '' END AS %2");
    // Reading type 0 fills ENTRADA_DIGITADA and type 1 SAIDA_DIGITADA, joined by a comma.
    return Coluna.arg(QStringLiteral("0"), QStringLiteral("ENTRADA_DIGITADA")) + QStringLiteral(", ") +
           Coluna.arg(QStringLiteral("1"), QStringLiteral("SAIDA_DIGITADA"));
}

QString SelectComPesoDigitado(const QString& De) {
    return QStringLiteral("SELECT grd.*, ") + ColunasPesoDigitado() + QStringLiteral(" FROM ") + De;
}

QVariantList ParametrosPesoDigitado() { return {MensagemPesoDigitado, MarcaPesoDigitado}; }
