#pragma once

#include <QString>

// SQL that both engines run: Quantas weighings 1, 2... (keys given by the database, NUMERO the
// same), each with the plate PLC0001... (PLC%04d) and the driver "Zé 1"..., all on 2024-01-01.
inline QString SqlPesagensEmSerie(int Quantas) {
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
               " INSERT INTO PESAGEM (NUMERO, DATAHORA, TIPO) SELECT i, '2024-01-01 08:00:00.000', 1 FROM n;"
               "INSERT INTO PESAGEM_VEICULO (IDC_PESAGEM, PLACA) SELECT IDC_PESAGEM, 'PLC' ||"
               " CASE WHEN IDC_PESAGEM < 10000 THEN substr(CAST(10000 + IDC_PESAGEM AS varchar(5)), 2)"
               " ELSE CAST(IDC_PESAGEM AS varchar(5)) END FROM PESAGEM;"
               "INSERT INTO PESAGEM_MOTORISTA (IDC_PESAGEM, NOME) SELECT IDC_PESAGEM, 'Zé ' || IDC_PESAGEM"
               " FROM PESAGEM;")
        .arg(Quantas);
}
