/*
 * Builds the SQL for one ticket: every column of the grid view, the typed-weight columns, and two
 * subqueries that name the operator of the entry and of the exit reading.
 */
#include "ConsultaTicket.h"

#include "PesoDigitado.h"

QString SelectDoTicket(const QString& De) {
    // %1 is the reading type (0 entry, 1 exit) and %2 the column's alias; ORDER BY with LIMIT 1
    // keeps the author of the lowest-numbered reading when several match.
    const QString Operador =
        QStringLiteral("(SELECT aut.NOME FROM PESAGEM_LEITURA lei JOIN PESAGEM_LEITURA_AUTOR aut ON"
                       " aut.IDC_PESAGLEITURA = lei.IDC_PESAGLEITURA WHERE lei.IDC_PESAGEM = grd.IDC_PESAGEM "
                       "AND lei.TIPO = %1"
                       " ORDER BY lei.IDC_PESAGLEITURA LIMIT 1) AS %2");
    return QStringLiteral("SELECT grd.*, ") + ColunasPesoDigitado() + QStringLiteral(", ") +
           Operador.arg(QStringLiteral("0"), QStringLiteral("ENTRADA_OPERADOR")) + QStringLiteral(", ") +
           Operador.arg(QStringLiteral("1"), QStringLiteral("SAIDA_OPERADOR")) + QStringLiteral(" FROM ") +
           De;
}
