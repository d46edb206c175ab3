#include "PesoDigitado.h"

QString SelectComPesoDigitado(const QString& De) {
    const QString Coluna = QStringLiteral(
        "CASE WHEN EXISTS (SELECT 1 FROM PESAGEM_LEITURA lei WHERE lei.IDC_PESAGEM = grd.IDC_PESAGEM"
        " AND lei.TIPO = %1 AND lei.MENSAGEM = :digitado) THEN :marca ELSE '' END AS %2");
    return QStringLiteral("SELECT grd.*, ") +
           Coluna.arg(QStringLiteral("0"), QStringLiteral("ENTRADA_DIGITADA")) + QStringLiteral(", ") +
           Coluna.arg(QStringLiteral("1"), QStringLiteral("SAIDA_DIGITADA")) + QStringLiteral(" FROM ") + De;
}

QVariantList ParametrosPesoDigitado() { return {MensagemPesoDigitado, MarcaPesoDigitado}; }
