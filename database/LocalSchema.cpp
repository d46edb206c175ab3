/*
 * Holds the SQL that creates and extends the station's SQLite file, with each list or text built
 * once on first call as a function-local static and returned by reference. The base tables,
 * triggers and grid view come first. Later lists add indexes, the weighing count view, settings,
 * the reading guard, the ticket floor, user access, audit, voiding and the search index. Each
 * statement is written so that running it again on a file that already has it changes nothing
 * there. Several trigger texts splice a message into a single-quoted RAISE literal with arg.
 */
#include "LocalSchema.h"

#include <utility>

// The tables, the three triggers and the grid view, in the order they are created. The trigger and view texts
// are the ones existing files were created with; keep them as they are.
const QStringList& LocalSchemaStatements() {
    // Each statement keeps the layout it was written in.
    // clang-format off
    static const QStringList Statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESSOA (IDC_PESSOA Integer NOT NULL, NOME varchar(64),"
        " CPFCNPJ varchar(18), INSCRICAO varchar(18), RG varchar(16), CEP integer, RUA varchar(64),"
        " NRO varchar(9), CPL varchar(32), BAIRRO varchar(64), CMUN integer, TELEFONE Varchar(16),"
        " EMAIL Varchar(128), CONSTRAINT PK_PESSOA PRIMARY KEY (IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESSOA_EMPRESA (IDC_PESSOA Integer NOT NULL, INATIVO Integer DEFAULT 0,"
        " CONSTRAINT PK_PESSOA_EMPRESA PRIMARY KEY (IDC_PESSOA),"
        " CONSTRAINT FK_PESSOA_EMPRESA_IDC_PESSOA FOREIGN KEY (IDC_PESSOA) REFERENCES PESSOA (IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESSOA_MOTORISTA (IDC_PESSOA Integer NOT NULL,"
        " INATIVO Integer DEFAULT 0, CONSTRAINT PK_PESSOA_MOTORISTA PRIMARY KEY (IDC_PESSOA),"
        " CONSTRAINT FK_PESSOA_MOTORISTA_IDC_PESSOA FOREIGN KEY (IDC_PESSOA) REFERENCES PESSOA (IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESSOA_USUARIO (IDC_PESSOA Integer NOT NULL, LOGIN varchar(64),"
        " SENHA varchar(64), INATIVO Integer DEFAULT 0,"
        " CONSTRAINT PK_PESSOA_USUARIO PRIMARY KEY (IDC_PESSOA),"
        " CONSTRAINT FK_PESSOA_USUARIO_IDC_PESSOA FOREIGN KEY (IDC_PESSOA) REFERENCES PESSOA (IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS EQUIPAMENTO (IDC_EQUIPAMENTO INTEGER NOT NULL, DESCRICAO VARCHAR(128),"
        " INATIVO INTEGER DEFAULT 0, CONSTRAINT PK_EQUIPAMENTO PRIMARY KEY (IDC_EQUIPAMENTO));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS EQUIPAMENTO_BALANCA (IDC_EQUIPBALANCA INTEGER NOT NULL,"
        " DESCRICAO VARCHAR(128), INATIVO INTEGER DEFAULT 0,"
        " CONSTRAINT PK_EQUIPAMENTO_BALANCA PRIMARY KEY (IDC_EQUIPBALANCA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS VEICULO (IDC_VEICULO Integer NOT NULL, PLACA varchar(10), UF varchar(2),"
        " RENAVAM varchar(16), TARA Decimal(18,4), CAPACIDADE_KG Decimal(18,4), CAPACIDADE_M3 Decimal(18,4),"
        " TIPO INTEGER DEFAULT 0, TPROD varchar(2), TPCAR varchar(2),"
        " CONSTRAINT PK_VEICULO PRIMARY KEY (IDC_VEICULO));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PRODUTO (IDC_PRODUTO Integer NOT NULL, NOME varchar(120),"
        " DESCRICAO varchar(160), QUANTIDADE Decimal(18,4) DEFAULT 0, UN varchar(09),"
        " PRC_CUSTO Decimal(18,4) DEFAULT 0, PRC_VENDA Decimal(18,4) DEFAULT 0,"
        " CONSTRAINT PK_PRODUTO PRIMARY KEY (IDC_PRODUTO));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS LOCAL (IDC_LOCAL Integer NOT NULL, NOME varchar(128),"
        " DESCRICAO varchar(128), LOCALIZACAO varchar(128), CONSTRAINT PK_LOCAL PRIMARY KEY (IDC_LOCAL));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS LOGIN (IDC_LOGIN INTEGER NOT NULL, IDC_USUARIO INTEGER,"
        " DATAHORA TIMESTAMP, SENHA VARCHAR(64), TIPO INTEGER DEFAULT 0, AUTO INTEGER DEFAULT 0,"
        " OK INTEGER DEFAULT 0, LOGOUT TIMESTAMP, CONSTRAINT PK_LOGIN PRIMARY KEY (IDC_LOGIN),"
        " CONSTRAINT FK_LOGIN_IDC_USUARIO FOREIGN KEY (IDC_USUARIO) REFERENCES PESSOA_USUARIO (IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM (IDC_PESAGEM Integer NOT NULL, DATAHORA timestamp,"
        " NUMERO Integer, TIPO smallint DEFAULT 0, OBS varchar(512), ENTRADA_DATAHORA timestamp,"
        " ENTRADA_PESO Decimal(18,4), SAIDA_DATAHORA timestamp, SAIDA_PESO Decimal(18,4),"
        " PESO_LIQUIDO Decimal(18,4), PESO_LIQCORR Decimal(18,4),"
        " CONSTRAINT PK_PESAGEM PRIMARY KEY (IDC_PESAGEM));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_EMPRESA (IDC_PESAGEMPRESA Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_EMPRESA Integer, NOME varchar(64), CNPJ varchar(18),"
        " INSCRICAO varchar(18), CONSTRAINT PK_PESAGEM_EMPRESA PRIMARY KEY (IDC_PESAGEMPRESA),"
        " CONSTRAINT FK_PESAGEM_EMPRESA_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_EMPRESA_IDC_EMPRESA FOREIGN KEY (IDC_EMPRESA) REFERENCES PESSOA_EMPRESA "
        "(IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_USUARIO (IDC_PESAGUSUARIO Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_USUARIO Integer, NOME varchar(64), CPF varchar(18),"
        " RG varchar(16), CONSTRAINT PK_PESAGEM_USUARIO PRIMARY KEY (IDC_PESAGUSUARIO),"
        " CONSTRAINT FK_PESAGEM_USUARIO_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_USUARIO_IDC_USUARIO FOREIGN KEY (IDC_USUARIO) REFERENCES PESSOA_USUARIO "
        "(IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_OPERADOR (IDC_PESAGOPERADOR Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_OPERADOR Integer, NOME varchar(64), CPF varchar(18),"
        " RG varchar(16), CONSTRAINT PK_PESAGEM_OPERADOR PRIMARY KEY (IDC_PESAGOPERADOR),"
        " CONSTRAINT FK_PESAGEM_OPERADOR_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_OPERADOR_IDC_OPERADOR FOREIGN KEY (IDC_OPERADOR) REFERENCES PESSOA_USUARIO "
        "(IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_VEICULO (IDC_PESAGVEICULO Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_VEICULO Integer, PLACA varchar(10), UF varchar(2),"
        " RENAVAM varchar(16), TARA Decimal(18,4), CAPACIDADE_KG Decimal(18,4), CAPACIDADE_M3 Decimal(18,4),"
        " TIPO INTEGER DEFAULT 0, TPROD varchar(2), TPCAR varchar(2),"
        " CONSTRAINT PK_PESAGEM_VEICULO PRIMARY KEY (IDC_PESAGVEICULO),"
        " CONSTRAINT FK_PESAGEM_VEICULO_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_VEICULO_IDC_VEICULO FOREIGN KEY (IDC_VEICULO) REFERENCES VEICULO "
        "(IDC_VEICULO));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_MOTORISTA (IDC_PESAGMOTORISTA Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_MOTORISTA Integer, CPF varchar(18), NOME varchar(64),"
        " RG varchar(16), CEP integer, RUA varchar(64), NRO varchar(9), CPL varchar(32), BAIRRO varchar(64),"
        " CMUN integer, TELEFONE Varchar(16), EMAIL Varchar(128),"
        " CONSTRAINT PK_PESAGEM_MOTORISTA PRIMARY KEY (IDC_PESAGMOTORISTA),"
        " CONSTRAINT FK_PESAGEM_MOTORISTA_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_MOTORISTA_IDC_MOTORISTA FOREIGN KEY (IDC_MOTORISTA) REFERENCES "
        "PESSOA_MOTORISTA (IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_PESSOA (IDC_PESAGPESSOA Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_PESSOA Integer, NOME varchar(64), CNPJCPF varchar(18),"
        " INSCRICAO varchar(18), CONSTRAINT PK_PESAGEM_PESSOA PRIMARY KEY (IDC_PESAGPESSOA),"
        " CONSTRAINT FK_PESAGEM_PESSOA_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_PESSOA_IDC_PESSOA FOREIGN KEY (IDC_PESSOA) REFERENCES PESSOA (IDC_PESSOA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_LOCAL (IDC_PESAGLOCAL Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_LOCAL Integer, NOME varchar(128), DESCRICAO varchar(128),"
        " LOCALIZACAO varchar(128), CONSTRAINT PK_PESAGEM_LOCAL PRIMARY KEY (IDC_PESAGLOCAL),"
        " CONSTRAINT FK_PESAGEM_LOCAL_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_LOCAL_IDC_LOCAL FOREIGN KEY (IDC_LOCAL) REFERENCES LOCAL (IDC_LOCAL));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_PRODUTO (IDC_PESAGPRODUTO Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_PRODUTO Integer, NOME varchar(120), DESCRICAO varchar(160),"
        " QUANTIDADE Decimal(18,4), UN varchar(09), VL_UNITARIO Decimal(18,4), VL_PRODUTO Decimal(18,4),"
        " VL_FRETE Decimal(18,4), VL_TOTAL Decimal(18,4),"
        " CONSTRAINT PK_PESAGEM_PRODUTO PRIMARY KEY (IDC_PESAGPRODUTO),"
        " CONSTRAINT FK_PESAGEM_PRODUTO_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_PRODUTO_IDC_PRODUTO FOREIGN KEY (IDC_PRODUTO) REFERENCES PRODUTO "
        "(IDC_PRODUTO));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_LEITURA (IDC_PESAGLEITURA Integer NOT NULL,"
        " IDC_PESAGEM Integer NOT NULL, IDC_BALANCA Integer, DATAHORA timestamp, ORDEM Integer,"
        " TIPO INTEGER DEFAULT 0, PESO Decimal(18,4), ULTIMO Decimal(18,4), RESPOSTA Varchar(128),"
        " MENSAGEM Varchar(256), CONECTADO Integer, MONITORADO Integer,"
        " CONSTRAINT PK_PESAGEM_LEITURA PRIMARY KEY (IDC_PESAGLEITURA),"
        " CONSTRAINT FK_PESAGEM_LEITURA_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM "
        "(IDC_PESAGEM),"
        " CONSTRAINT FK_PESAGEM_LEITURA_IDC_BALANCA FOREIGN KEY (IDC_BALANCA) REFERENCES EQUIPAMENTO_BALANCA "
        "(IDC_EQUIPBALANCA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_VEICULO_MOTORISTA (IDC_PESAGVEICULO Integer NOT NULL,"
        " IDC_PESAGMOTORISTA Integer NOT NULL,"
        " CONSTRAINT FK_PESAGEM_VEICULO_MOTORISTA_IDC_PESAGVEICULO FOREIGN KEY (IDC_PESAGVEICULO) REFERENCES "
        "PESAGEM_VEICULO (IDC_PESAGVEICULO),"
        " CONSTRAINT FK_PESAGEM_VEICULO_MOTORISTA_IDC_PESAGMOTORISTA FOREIGN KEY (IDC_PESAGMOTORISTA) "
        "REFERENCES PESAGEM_MOTORISTA (IDC_PESAGMOTORISTA));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_LEITURA_USUARIO (IDC_PESAGLEITURA Integer NOT NULL,"
        " IDC_PESAGUSUARIO Integer NOT NULL,"
        " CONSTRAINT FK_PESAGEM_LEITURA_USUARIO_IDC_PESAGLEITURA FOREIGN KEY (IDC_PESAGLEITURA) REFERENCES "
        "PESAGEM_LEITURA (IDC_PESAGLEITURA),"
        " CONSTRAINT FK_PESAGEM_LEITURA_USUARIO_IDC_PESAGUSUARIO FOREIGN KEY (IDC_PESAGUSUARIO) REFERENCES "
        "PESAGEM_USUARIO (IDC_PESAGUSUARIO));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PESAGEM_LEITURA_OPERADOR (IDC_PESAGLEITURA Integer NOT NULL,"
        " IDC_PESAGOPERADOR Integer NOT NULL,"
        " CONSTRAINT FK_PESAGEM_LEITURA_OPERADOR_IDC_PESAGLEITURA FOREIGN KEY (IDC_PESAGLEITURA) REFERENCES "
        "PESAGEM_LEITURA (IDC_PESAGLEITURA),"
        " CONSTRAINT FK_PESAGEM_LEITURA_OPERADOR_IDC_PESAGOPERADOR FOREIGN KEY (IDC_PESAGOPERADOR) "
        "REFERENCES PESAGEM_OPERADOR (IDC_PESAGOPERADOR));"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS IDC_PESAGEM (IDC_PESAGEM Integer NOT NULL, IDS_PESAGEM Integer NOT NULL,"
        " CONSTRAINT PK_IDC_PESAGEM PRIMARY KEY (IDC_PESAGEM),"
        " CONSTRAINT FK_IDC_PESAGEM_IDC_PESAGEM FOREIGN KEY (IDC_PESAGEM) REFERENCES PESAGEM (IDC_PESAGEM));"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_PESAGEM_AI AFTER INSERT ON PESAGEM WHEN new.NUMERO IS NULL OR "
        "new.NUMERO < 1 BEGIN   UPDATE PESAGEM SET NUMERO = (SELECT COALESCE(MAX(NUMERO),0)+1 FROM PESAGEM "
        "ORDER BY NUMERO) WHERE IDC_PESAGEM = new.IDC_PESAGEM; END;"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_PESAGLEITURA_TIPO0_AI AFTER INSERT ON PESAGEM_LEITURA WHEN new.TIPO "
        "= 0 BEGIN   UPDATE PESAGEM SET   ENTRADA_PESO = new.PESO,   ENTRADA_DATAHORA = new.DATAHORA,"
        "   PESO_LIQUIDO = (new.PESO - (SELECT SAIDA_PESO FROM PESAGEM WHERE IDC_PESAGEM = new.IDC_PESAGEM)) "
        "  WHERE IDC_PESAGEM = new.IDC_PESAGEM; END;"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_PESAGLEITURA_TIPO1_AI AFTER INSERT ON PESAGEM_LEITURA WHEN new.TIPO "
        "= 1 BEGIN   UPDATE PESAGEM SET   SAIDA_PESO = new.PESO,   SAIDA_DATAHORA = new.DATAHORA,"
        "   PESO_LIQUIDO = (new.PESO - (SELECT ENTRADA_PESO FROM PESAGEM WHERE IDC_PESAGEM = "
        "new.IDC_PESAGEM))   WHERE IDC_PESAGEM = new.IDC_PESAGEM; END;"),
        QStringLiteral("CREATE VIEW IF NOT EXISTS VW_GRID_PESAGEM AS SELECT psg.IDC_PESAGEM, psg.DATAHORA, psg.NUMERO,"
        " psg.TIPO, psg.ENTRADA_DATAHORA, psg.ENTRADA_PESO, psg.SAIDA_DATAHORA, psg.SAIDA_PESO,"
        " psg.PESO_LIQUIDO, psg.PESO_LIQCORR, psgemp.IDC_PESAGEMPRESA, psgemp.IDC_EMPRESA,"
        " psgemp.NOME AS EMP_NOME, psgemp.CNPJ AS EMP_CNPJ, psgemp.INSCRICAO AS EMP_INSCRICAO,"
        " psgusr.IDC_PESAGUSUARIO, psgusr.IDC_USUARIO, psgusr.NOME AS USR_NOME, psgusr.CPF AS USR_CPF,"
        " psgusr.RG AS USR_RG, psgopr.IDC_PESAGOPERADOR, psgopr.IDC_OPERADOR, psgopr.NOME AS OPR_NOME,"
        " psgopr.CPF AS OPR_CPF, psgopr.RG AS OPR_RG, psgvei.IDC_PESAGVEICULO, psgvei.IDC_VEICULO,"
        " psgvei.PLACA AS VEIC_PLACA, psgvei.UF AS VEIC_UF, psgvei.RENAVAM AS VEIC_RENAVAM,"
        " psgmot.IDC_PESAGMOTORISTA, psgmot.IDC_MOTORISTA, psgmot.NOME AS MOT_NOME, psgmot.CPF AS MOT_CPF,"
        " psgmot.RG AS MOT_RG, psgpes.IDC_PESAGPESSOA, psgpes.IDC_PESSOA, psgpes.NOME AS PES_NOME,"
        " psgpes.CNPJCPF AS PES_CNPJCPF, psgpes.INSCRICAO AS PES_INSCRICAO, psgloc.IDC_PESAGLOCAL,"
        " psgloc.IDC_LOCAL, psgloc.NOME AS LOC_NOME, psgloc.DESCRICAO AS LOC_DESCRICAO,"
        " psgloc.LOCALIZACAO AS LOC_LOCALIZACAO, psgprd.IDC_PESAGPRODUTO, psgprd.IDC_PRODUTO,"
        " psgprd.NOME AS PRD_NOME, psgprd.DESCRICAO AS PRD_DESCRICAO, psgprd.QUANTIDADE AS PRD_QUANTIDADE,"
        " psgprd.UN AS PRD_UN, psgprd.VL_UNITARIO AS PRD_VL_UNITARIO, psgprd.VL_PRODUTO AS PRD_VL_PRODUTO,"
        " psgprd.VL_FRETE AS PRD_VL_FRETE,"
        " psgprd.VL_TOTAL AS PRD_VL_TOTAL FROM PESAGEM psg LEFT JOIN PESAGEM_EMPRESA   psgemp ON "
        "psgemp.IDC_PESAGEM = psg.IDC_PESAGEM LEFT JOIN PESAGEM_USUARIO   psgusr ON psgusr.IDC_PESAGEM = "
        "psg.IDC_PESAGEM LEFT JOIN PESAGEM_OPERADOR  psgopr ON psgopr.IDC_PESAGEM = psg.IDC_PESAGEM LEFT "
        "JOIN PESAGEM_VEICULO   psgvei ON psgvei.IDC_PESAGEM = psg.IDC_PESAGEM LEFT JOIN PESAGEM_MOTORISTA "
        "psgmot ON psgmot.IDC_PESAGEM = psg.IDC_PESAGEM LEFT JOIN PESAGEM_PESSOA    psgpes ON "
        "psgpes.IDC_PESAGEM = psg.IDC_PESAGEM LEFT JOIN PESAGEM_LOCAL     psgloc ON psgloc.IDC_PESAGEM = "
        "psg.IDC_PESAGEM LEFT JOIN PESAGEM_PRODUTO   psgprd ON psgprd.IDC_PESAGEM = psg.IDC_PESAGEM;")
    };
    // clang-format on
    return Statements;
}

// Indexes the weighings need as the file grows: the ticket number the numbering trigger takes
// the maximum of, and the weighing key every snapshot and reading is looked up by.
const QStringList& LocalIndexStatements() {
    // SQLite uses the partial index only for a query whose WHERE repeats the terms TIPO = 1,
    // ENTRADA_PESO IS NOT NULL and SAIDA_PESO IS NULL. It uses an upper(trim(...)) index only when
    // the query compares that same expression. A lookup written as plain PLACA = ? falls back to
    // the list index or to a scan.
    static const QStringList Statements = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_NUMERO ON PESAGEM (NUMERO);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_EMPRESA_PESAGEM ON PESAGEM_EMPRESA (IDC_PESAGEM);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_USUARIO_PESAGEM ON PESAGEM_USUARIO (IDC_PESAGEM);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_OPERADOR_PESAGEM ON PESAGEM_OPERADOR (IDC_PESAGEM);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_VEICULO_PESAGEM ON PESAGEM_VEICULO (IDC_PESAGEM);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_MOTORISTA_PESAGEM ON PESAGEM_MOTORISTA (IDC_PESAGEM);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_PESSOA_PESAGEM ON PESAGEM_PESSOA (IDC_PESAGEM);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_LOCAL_PESAGEM ON PESAGEM_LOCAL (IDC_PESAGEM);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_PRODUTO_PESAGEM ON PESAGEM_PRODUTO (IDC_PESAGEM);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_LEITURA_PESAGEM ON PESAGEM_LEITURA (IDC_PESAGEM);"),
        // The weighing list's period, and its weighings still waiting for their exit weight.
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_DATAHORA ON PESAGEM (DATAHORA);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_EM_ABERTO ON PESAGEM (IDC_PESAGEM, DATAHORA)"
                       " WHERE TIPO = 1 AND ENTRADA_PESO IS NOT NULL AND SAIDA_PESO IS NULL;"),
        // The weighing list counts its weighings on the smallest index there is.
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_CHAVE ON PESAGEM (IDC_PESAGEM);"),
        // A plate typed in a new weighing is looked up among the open weighings as it is compared.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_VEICULO_PLACA ON PESAGEM_VEICULO (upper(trim(PLACA)));"),
        // The registers: a row found by its natural key as the register's lookup compares it
        // (ProcuraCadastro.cpp), its list read in name order, and the weighings that name a row
        // counted before it is deleted.
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESSOA_CPFCNPJ ON PESSOA (CPFCNPJ);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_VEICULO_PLACA ON VEICULO (upper(trim(PLACA)));"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PRODUTO_NOME ON PRODUTO (upper(trim(NOME)));"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_LOCAL_NOME ON LOCAL (upper(trim(NOME)));"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESSOA_NOME ON PESSOA (NOME);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_VEICULO_PLACA_LISTA ON VEICULO (PLACA);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PRODUTO_NOME_LISTA ON PRODUTO (NOME);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_LOCAL_NOME_LISTA ON LOCAL (NOME);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_MOTORISTA_MOTORISTA ON PESAGEM_MOTORISTA "
                       "(IDC_MOTORISTA);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_PESSOA_PESSOA ON PESAGEM_PESSOA (IDC_PESSOA);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_VEICULO_VEICULO ON PESAGEM_VEICULO (IDC_VEICULO);"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS IX_PESAGEM_PRODUTO_PRODUTO ON PESAGEM_PRODUTO (IDC_PRODUTO);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_PESAGEM_LOCAL_LOCAL ON PESAGEM_LOCAL (IDC_LOCAL);"),
    };
    // The same list object is returned on every call.
    return Statements;
}

// A view, so the count is read with one SELECT QUANTIDADE, and count(*) is left to the engine's
// choice of index on PESAGEM.
const QString& LocalWeighingCountStatement() {
    static const QString Statement = QStringLiteral(
        "CREATE VIEW IF NOT EXISTS VW_QUANTIDADE_PESAGEM AS SELECT count(*) AS QUANTIDADE FROM PESAGEM;");
    return Statement;
}

// CHAVE is the primary key, so each key holds one value, and a second plain INSERT of the same key
// fails.
const QString& LocalSettingsStatement() {
    static const QString Statement =
        QStringLiteral("CREATE TABLE IF NOT EXISTS CONFIGURACAO (CHAVE VARCHAR(64) NOT NULL PRIMARY KEY,"
                       " VALOR VARCHAR(1024));");
    return Statement;
}

// Spliced into the guard trigger's RAISE literal, this text is what the engine reports when a
// reading is refused. It must hold no single quote, or the trigger text stops being valid SQL.
const QString& ReadingRefusedMessage() {
    static const QString Message =
        QStringLiteral("A pesagem já tem essa leitura: uma leitura gravada não é substituída, e uma pesagem "
                       "concluída não pode"
                       " ser alterada. Para pesar o veículo outra vez, use \"Nova pesagem\".");
    return Message;
}

// Refused readings, traced from the conditions. A reading row of the same TIPO already exists. A
// single weighing (TIPO 0) has any reading row. An entry reading (TIPO 0) arrives when
// ENTRADA_PESO is set, or an exit reading (TIPO 1) when SAIDA_PESO is set. A single weighing
// already has either weight. For an entry/exit weighing, one entry and then one exit are accepted,
// and after that every reading is refused. For a single weighing, the first reading is accepted
// and no other.
const QString& LocalReadingGuardStatement() {
    // A weighing holds a reading as a row, or as the weight the reading triggers copied from one
    // (a file filled by another program may keep the weights only).
    static const QString Statement =
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_PESAGLEITURA_BI BEFORE INSERT ON PESAGEM_LEITURA WHEN"
                       " EXISTS (SELECT 1 FROM PESAGEM_LEITURA lei WHERE lei.IDC_PESAGEM = new.IDC_PESAGEM"
                       " AND (lei.TIPO = new.TIPO"
                       " OR (SELECT psg.TIPO FROM PESAGEM psg WHERE psg.IDC_PESAGEM = new.IDC_PESAGEM) = 0))"
                       " OR EXISTS (SELECT 1 FROM PESAGEM psg WHERE psg.IDC_PESAGEM = new.IDC_PESAGEM"
                       " AND ((new.TIPO = 0 AND psg.ENTRADA_PESO IS NOT NULL)"
                       " OR (new.TIPO = 1 AND psg.SAIDA_PESO IS NOT NULL)"
                       " OR (psg.TIPO = 0 AND (psg.ENTRADA_PESO IS NOT NULL OR psg.SAIDA_PESO IS NOT NULL))))"
                       " BEGIN SELECT RAISE(ABORT, '%1'); END;")
            .arg(ReadingRefusedMessage());
    // arg fills every %1 of the text, here the single one inside RAISE.
    return Statement;
}

// The floor lifts a new ticket number above max(MINIMO). With a floor of 500 and a highest NUMERO
// of 120, TR_PESAGEM_AI sets 121. This trigger sees the old NULL and 121 <= 500, and sets 501. The
// next weighing gets 502, which passes. Its own update starts from 121, so its condition is false
// and it does not lift the number again. With NUMERACAO_PISO empty, max(MINIMO) is NULL, the
// comparison is never true, and numbers are left as given.
const QStringList& LocalTicketFloorStatements() {
    // The documented trigger numbers a new weighing by updating it; this one follows that update
    // only, never a number given or changed afterwards.
    static const QStringList Statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS NUMERACAO_PISO (MINIMO integer NOT NULL);"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_PESAGEM_NUMERO_PISO AFTER UPDATE OF NUMERO ON PESAGEM"
                       " WHEN (old.NUMERO IS NULL OR old.NUMERO < 1)"
                       " AND new.NUMERO <= (SELECT max(MINIMO) FROM NUMERACAO_PISO)"
                       " BEGIN UPDATE PESAGEM SET NUMERO = (SELECT max(MINIMO) FROM NUMERACAO_PISO) + 1"
                       " WHERE IDC_PESAGEM = new.IDC_PESAGEM; END;"),
    };
    return Statements;
}

// One access row per user, keyed by the PESSOA_USUARIO key. PERFIL admits only 'A' or 'O'. The
// unique index on upper(LOGIN_NOME) makes "Admin" and "ADMIN" the same log-in, so the second
// insert fails.
const QStringList& UserAccessStatements() {
    // Log-ins are plain ASCII (Usuarios.cpp), so upper() folds their case alike on both engines.
    static const QStringList Statements = {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS USUARIO_ACESSO (IDC_PESSOA integer NOT NULL PRIMARY KEY"
            " REFERENCES PESSOA_USUARIO (IDC_PESSOA), LOGIN_NOME varchar(64) NOT NULL,"
            " SENHA_HASH varchar(255), PERFIL char(1) NOT NULL DEFAULT 'O' CHECK (PERFIL IN ('A', 'O')),"
            " INATIVO integer NOT NULL DEFAULT 0, TROCAR_SENHA integer NOT NULL DEFAULT 0,"
            " FALHAS_SEGUIDAS integer NOT NULL DEFAULT 0, BLOQUEIOS integer NOT NULL DEFAULT 0,"
            " BLOQUEADO_ATE timestamp)"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_USUARIO_ACESSO_LOGIN ON USUARIO_ACESSO "
                       "(upper(LOGIN_NOME))"),
    };
    return Statements;
}

// Inserts only while USUARIO_ACESSO is empty and user 1 exists. That user gets log-in 'admin' with
// profile 'A', no password hash and TROCAR_SENHA 0. Once any access row exists, running it again
// inserts nothing.
const QString& UserAccessSeedStatement() {
    static const QString Statement = QStringLiteral(
        "INSERT INTO USUARIO_ACESSO (IDC_PESSOA, LOGIN_NOME, PERFIL) SELECT IDC_PESSOA, 'admin', 'A'"
        " FROM PESSOA_USUARIO WHERE IDC_PESSOA = 1 AND NOT EXISTS (SELECT 1 FROM USUARIO_ACESSO)");
    return Statement;
}

// Shared by the update and delete triggers of AUDITORIA, inside their single-quoted RAISE literal,
// so it must hold no single quote.
const QString& AuditUnchangeableMessage() {
    static const QString Message =
        QStringLiteral("O registro de auditoria não pode ser alterado nem apagado: cada ação fica como foi "
                       "registrada.");
    return Message;
}

// Audit rows can only be inserted: any UPDATE or DELETE aborts its statement through the two
// triggers. IDC_AUDITORIA is an integer primary key, so SQLite assigns it when the insert leaves
// it out. The indexes serve lookups by time, by table and key with action, and by ticket number.
const QStringList& LocalAuditStatements() {
    static const QStringList Statements = {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS AUDITORIA (IDC_AUDITORIA integer NOT NULL PRIMARY KEY,"
            " DATAHORA timestamp NOT NULL, ESTACAO varchar(64), IDC_USUARIO integer, USUARIO_LOGIN "
            "varchar(64),"
            " ACAO varchar(32) NOT NULL, TABELA varchar(64), CHAVE varchar(64), NUMERO_PESAGEM integer,"
            " ANTES text, DEPOIS text, MOTIVO varchar(1024))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_AUDITORIA_DATAHORA ON AUDITORIA (DATAHORA)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_AUDITORIA_CHAVE ON AUDITORIA (TABELA, CHAVE, ACAO)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IX_AUDITORIA_NUMERO ON AUDITORIA (NUMERO_PESAGEM)"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_AUDITORIA_BU BEFORE UPDATE ON AUDITORIA"
                       " BEGIN SELECT RAISE(ABORT, '%1'); END;")
            .arg(AuditUnchangeableMessage()),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_AUDITORIA_BD BEFORE DELETE ON AUDITORIA"
                       " BEGIN SELECT RAISE(ABORT, '%1'); END;")
            .arg(AuditUnchangeableMessage()),
    };
    return Statements;
}

// Shared by the three voiding triggers inside single-quoted RAISE literals, so it must hold no
// single quote.
const QString& VoidedWeighingMessage() {
    static const QString Message =
        QStringLiteral("Esta pesagem foi cancelada: ela não recebe mais leituras e o cancelamento não é "
                       "desfeito. Para pesar o veículo, use \"Nova pesagem\".");
    return Message;
}

// A voided weighing has one PESAGEM_CANCELAMENTO row, keyed by the weighing, so voiding it twice
// fails on the primary key, and the row cannot be changed or removed. Any reading inserted for a
// voided weighing aborts. When the reading guard also refuses the same insert, which message shows
// depends on which BEFORE INSERT trigger the engine runs first. Each reading may have one reason
// row and one author row, both keyed by the reading.
const QStringList& LocalVoidStatements() {
    static const QStringList Statements = {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS PESAGEM_CANCELAMENTO (IDC_PESAGEM integer NOT NULL PRIMARY KEY"
            " REFERENCES PESAGEM (IDC_PESAGEM), DATAHORA timestamp NOT NULL, IDC_USUARIO integer,"
            " MOTIVO varchar(1024) NOT NULL)"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_PESAGEM_CANCELAMENTO_BU BEFORE UPDATE ON"
                       " PESAGEM_CANCELAMENTO BEGIN SELECT RAISE(ABORT, '%1'); END;")
            .arg(VoidedWeighingMessage()),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_PESAGEM_CANCELAMENTO_BD BEFORE DELETE ON"
                       " PESAGEM_CANCELAMENTO BEGIN SELECT RAISE(ABORT, '%1'); END;")
            .arg(VoidedWeighingMessage()),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS TR_PESAGLEITURA_CANCELADA BEFORE INSERT ON PESAGEM_LEITURA"
            " WHEN EXISTS (SELECT 1 FROM PESAGEM_CANCELAMENTO WHERE IDC_PESAGEM = new.IDC_PESAGEM)"
            " BEGIN SELECT RAISE(ABORT, '%1'); END;")
            .arg(VoidedWeighingMessage()),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS PESAGEM_LEITURA_MOTIVO (IDC_PESAGLEITURA integer NOT NULL PRIMARY KEY"
            " REFERENCES PESAGEM_LEITURA (IDC_PESAGLEITURA), MOTIVO varchar(1024) NOT NULL)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS PESAGEM_LEITURA_AUTOR (IDC_PESAGLEITURA integer NOT NULL PRIMARY KEY"
            " REFERENCES PESAGEM_LEITURA (IDC_PESAGLEITURA), IDC_USUARIO integer REFERENCES PESSOA_USUARIO"
            " (IDC_PESSOA), NOME varchar(64))"),
    };
    return Statements;
}

// Built once by the lambda. The virtual table comes first. Where FTS5 exists, the plain CREATE
// finds the name taken and does nothing; the plain table is created only when the virtual one
// could not be. The triggers are added before the final backfill, so writes made after it are
// marked by them.
const QStringList& LocalSearchStatements() {
    static const QStringList Statements = [] {
        // The index proper: FTS5 with trigrams finds any part of a text of three characters or
        // more. The texts arrive already folded, so the tokenizer must leave them as they are. An
        // engine without FTS5 gets a plain table of the same columns, searched by scanning.
        QStringList List = {
            QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS BUSCA_PESAGEM USING fts5(NUMERO, PLACA, "
                           "MOTORISTA, PESSOA, PRODUTO, tokenize = 'trigram case_sensitive 1');"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS BUSCA_PESAGEM (IDC_PESAGEM INTEGER PRIMARY KEY, "
                           "NUMERO TEXT, PLACA TEXT, MOTORISTA TEXT, PESSOA TEXT, PRODUTO TEXT);"),
            // One row per write: marks carry no constraint, so that no statement of another
            // program fails for them, whatever conflict clause it carries.
            QStringLiteral("CREATE TABLE IF NOT EXISTS BUSCA_PESAGEM_PENDENTE (IDC_PESAGEM INTEGER);"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BUSCA_PESAGEM_PENDENTE ON BUSCA_PESAGEM_PENDENTE "
                           "(IDC_PESAGEM);"),
        };
        // Other programs write the file too and cannot fold texts as we do: a write only marks the
        // weighing, and the program indexes it at its next search.
        const QString Marca =
            QStringLiteral(" INSERT INTO BUSCA_PESAGEM_PENDENTE (IDC_PESAGEM)"
                           " SELECT %1.IDC_PESAGEM WHERE typeof(%1.IDC_PESAGEM) = 'integer'%2;");
        // Novo marks the new weighing key and Velho the old one. Movido marks the old one only
        // when the key changed. The typeof test leaves no mark for a NULL or text key, so marks
        // are always integers. For example, moving a PESAGEM_VEICULO row from weighing 5 to 7
        // marks 7 and 5, while changing only its PLACA marks its weighing once.
        const QString Novo = Marca.arg(QStringLiteral("new"), QString()),
                      Velho = Marca.arg(QStringLiteral("old"), QString()),
                      Movido = Marca.arg(QStringLiteral("old"),
                                         QStringLiteral(" AND old.IDC_PESAGEM IS NOT new.IDC_PESAGEM"));
        // Chave: the snapshot row's own key; none for the weighing, which a replacement leaves the same
        // weighing (marked by its insert trigger).
        struct TOrigem {
            // Chave is null only for PESAGEM, which gets no replacement triggers.
            const char *Tabela, *Coluna, *Chave;
        };
        // One source per column of BUSCA_PESAGEM, in the same order: NUMERO from the weighing,
        // then the plate and names from its snapshot tables.
        const TOrigem Origens[] = {{"PESAGEM", "NUMERO", nullptr},
                                   {"PESAGEM_VEICULO", "PLACA", "IDC_PESAGVEICULO"},
                                   {"PESAGEM_MOTORISTA", "NOME", "IDC_PESAGMOTORISTA"},
                                   {"PESAGEM_PESSOA", "NOME", "IDC_PESAGPESSOA"},
                                   {"PESAGEM_PRODUTO", "NOME", "IDC_PESAGPRODUTO"}};
        // Each source gets an insert trigger, a delete trigger and an update trigger. The update
        // trigger fires only when IDC_PESAGEM or the indexed column is named in the UPDATE, so
        // changes to other columns such as UF leave no mark. A new unnumbered weighing is marked
        // by its insert, again by TR_PESAGEM_AI's update of NUMERO, and possibly a third time by
        // the floor's update. The duplicates are allowed, since the pending table has no
        // constraint.
        for (const auto& [Tabela, Coluna, Chave] : Origens) {
            // %1 is the table, %2 the name suffix and %3 the event, which also names the columns
            // for an update.
            const QString Criar =
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_BUSCA_%1_%2 AFTER %3 ON %1 BEGIN");
            const QString Nome = QLatin1String(Tabela);
            List << Criar.arg(Nome, QStringLiteral("AI"), QStringLiteral("INSERT")) + Novo +
                        QStringLiteral(" END;")
                 << Criar.arg(Nome, QStringLiteral("AU"),
                              QStringLiteral("UPDATE OF IDC_PESAGEM, ") + QLatin1String(Coluna)) +
                        Novo + Movido + QStringLiteral(" END;")
                 << Criar.arg(Nome, QStringLiteral("AD"), QStringLiteral("DELETE")) + Velho +
                        QStringLiteral(" END;");
        }
        // A row that INSERT OR REPLACE (or UPDATE OR REPLACE of its key) puts in place of another is
        // deleted without the delete trigger: the weighing it belonged to is marked beforehand.
        const QString Substituida =
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_BUSCA_%1_%2 BEFORE %3 ON %1 BEGIN"
                           " INSERT INTO BUSCA_PESAGEM_PENDENTE (IDC_PESAGEM) SELECT IDC_PESAGEM FROM %1"
                           " WHERE %4 = new.%4 AND typeof(IDC_PESAGEM) = 'integer'; END;");
        // A REPLACE removes the old row without delete triggers. The BEFORE trigger therefore
        // marks the weighing of any row already holding the incoming snapshot key. For example,
        // INSERT OR REPLACE of IDC_PESAGVEICULO 9 with weighing 6, over a row 9 of weighing 5,
        // marks 5 here and 6 through the insert trigger. A plain insert or key change to an unused
        // key finds no row and marks nothing here.
        for (const auto& [Tabela, Coluna, Chave] : Origens) {
            if (!Chave) continue;
            const QString Nome = QLatin1String(Tabela), NomeChave = QLatin1String(Chave);
            // BI covers INSERT OR REPLACE; BU covers an update of the key onto a key another row
            // holds.
            List << Substituida.arg(Nome, QStringLiteral("BI"), QStringLiteral("INSERT"), NomeChave)
                 << Substituida.arg(Nome, QStringLiteral("BU"), QStringLiteral("UPDATE OF ") + NomeChave,
                                    NomeChave);
        }
        // An empty index beside weighings means the index is new to this file: every weighing not
        // marked yet is marked, for the next search to take in.
        List << QStringLiteral(
            "INSERT INTO BUSCA_PESAGEM_PENDENTE (IDC_PESAGEM) SELECT IDC_PESAGEM FROM PESAGEM"
            " WHERE NOT EXISTS (SELECT 1 FROM BUSCA_PESAGEM)"
            " AND IDC_PESAGEM NOT IN (SELECT IDC_PESAGEM FROM BUSCA_PESAGEM_PENDENTE);");
        // The backfill marks only while BUSCA_PESAGEM is empty, and skips weighings already
        // pending, so running it again adds no duplicates. With 1000 weighings, an empty index and
        // 3 already marked, 997 marks are added. Once the catch-up writes any row into the index,
        // the statement marks nothing.
        return List;
    }();
    return Statements;
}
