/* Store database schema. Run by isql-fb on a new database, and by the set-up of the programs.
   The back-office tables come first (the point-of-sale programs read them and write
   only stock), then the PDV tables, their triggers and the views that serve the same
   rows under the names some readers use. */
SET SQL DIALECT 3;

/* ---------------------------------------------------------------- back office */

CREATE TABLE Config (
    HabEstoqueF CHAR(1)
);

CREATE TABLE Cidades (
    CodCidade INTEGER NOT NULL PRIMARY KEY,
    DescCidade VARCHAR(30),
    UF VARCHAR(2),
    CodMun INTEGER
);

CREATE TABLE Clientes (
    CodCli INTEGER NOT NULL PRIMARY KEY,
    NomeCli VARCHAR(70),
    NomeFantCli VARCHAR(70),
    CPFCli VARCHAR(15),
    CNPJCli VARCHAR(18),
    CPF VARCHAR(15),
    CNPJ VARCHAR(18),
    IECli VARCHAR(20),
    EndCli VARCHAR(40),
    NumEndCli VARCHAR(5),
    ComplEndCli VARCHAR(15),
    BairroCli VARCHAR(30),
    CepCli VARCHAR(8),
    Tel1Cli VARCHAR(15),
    CodCidade INTEGER
);

CREATE TABLE CondPag (
    CodCondPag INTEGER NOT NULL PRIMARY KEY,
    DesCondPag VARCHAR(30)
);

CREATE TABLE TipoVenda (
    CodTipoVenda INTEGER NOT NULL PRIMARY KEY,
    DescTipoVenda VARCHAR(50),
    CodCli INTEGER
);

CREATE TABLE Transportadoras (
    CodTrans INTEGER NOT NULL PRIMARY KEY,
    NomeTrans VARCHAR(60),
    CNPJTrans VARCHAR(18),
    EndTrans VARCHAR(40),
    CodCidade INTEGER
);

CREATE TABLE Unidades (
    CodUn VARCHAR(5) NOT NULL PRIMARY KEY,
    DesUn VARCHAR(30)
);

CREATE TABLE DescProd (
    CodDescPro INTEGER NOT NULL PRIMARY KEY,
    DescDescPro VARCHAR(70)
);

CREATE TABLE Fabricantes (
    CodFabr INTEGER NOT NULL PRIMARY KEY,
    DesFabr VARCHAR(40)
);

CREATE INDEX DescProd_DescDescPro ON DescProd (DescDescPro);
CREATE INDEX Fabricantes_DesFabr ON Fabricantes (DesFabr);

/* Tipo 1: operations offered on invoices. CodFiscal is the CFOP. */
CREATE TABLE NatOper (
    CodNat INTEGER NOT NULL PRIMARY KEY,
    CodFiscal INTEGER,
    DesNat VARCHAR(255),
    Tipo SMALLINT
);

/* Approximate tax percentage by NCM prefix (4, 6 or 8 digits). */
CREATE TABLE ImpostoPorNCM (
    NCM VARCHAR(10) NOT NULL PRIMARY KEY,
    Aliquota DOUBLE PRECISION
);

/* CodFiscal is the NCM. SitTribut is the tax code sent to the printer; Origem and
   Tributacao together make the CST. IAT: "0" rounding, "1" truncation.
   ProdPropria: "0" own production, "1" third party. */
CREATE TABLE Produtos (
    CodPro INTEGER NOT NULL PRIMARY KEY,
    CodProFabr VARCHAR(20),
    CodDescPro INTEGER,
    CodFabr INTEGER,
    CodUn VARCHAR(5),
    CodFiscal INTEGER,
    PreVenda DOUBLE PRECISION,
    PreCus DOUBLE PRECISION,
    MargLuc DOUBLE PRECISION,
    DescontoMaximo DOUBLE PRECISION,
    Estoque DOUBLE PRECISION DEFAULT 0,
    Reserva DOUBLE PRECISION DEFAULT 0,
    Local VARCHAR(10),
    SitTribut VARCHAR(7),
    Origem SMALLINT,
    Tributacao SMALLINT,
    PerICMS DOUBLE PRECISION,
    ICMS DOUBLE PRECISION,
    PerIPI DOUBLE PRECISION,
    MVA DOUBLE PRECISION,
    BaseICMSRed DOUBLE PRECISION,
    IAT CHAR(1),
    ProdPropria CHAR(1),
    InfCompl VARCHAR(255),
    ObsFiscal VARCHAR(50),
    DataAlt DATE
);

/* The product search and the lookups search by these. */
CREATE INDEX Produtos_CodProFabr ON Produtos (CodProFabr);
CREATE INDEX Produtos_CodDescPro ON Produtos (CodDescPro);
CREATE INDEX Produtos_CodFabr ON Produtos (CodFabr);

/* The three-character pieces of each product's InfCompl, kept by the triggers on
   Produtos, so that a search for a piece of that text reads only the products that
   hold its pieces instead of the whole table. One row per distinct piece of a
   product: the piece starting at every character of the text, the text followed by
   two ASCII 1 characters so that every piece has exactly three (shorter pieces would
   compare equal to longer ones ending in spaces). */
CREATE TABLE ProdutosInfComplGramas (
    Grama VARCHAR(3) NOT NULL,
    CodPro INTEGER NOT NULL,
    CONSTRAINT PK_ProdutosInfComplGramas PRIMARY KEY (Grama, CodPro)
);

/* CodSim is a product similar to CodPro. */
CREATE TABLE Similares (
    CodPro INTEGER NOT NULL,
    CodSim INTEGER NOT NULL,
    PRIMARY KEY (CodPro, CodSim)
);

CREATE TABLE Servicos (
    CodServico INTEGER NOT NULL PRIMARY KEY,
    CodPro INTEGER,
    CodProFabr VARCHAR(20),
    CodDescPro INTEGER,
    CodFabr INTEGER,
    CodFiscal INTEGER,
    CodUn VARCHAR(5),
    Estoque DOUBLE PRECISION,
    Local VARCHAR(10)
);

/* Stock and reserve movements written by the sales: CodMov is the highest
   CodMov of the product plus one. */
CREATE TABLE ProdutosMov (
    CodPro INTEGER NOT NULL,
    CodMov INTEGER NOT NULL,
    Data DATE,
    Historico VARCHAR(50),
    QtdMov DOUBLE PRECISION,
    QtdAtual DOUBLE PRECISION,
    QtdAnterior DOUBLE PRECISION,
    Usuario VARCHAR(10),
    Terminal VARCHAR(20),
    ReservaAnt DOUBLE PRECISION,
    ReservaMov DOUBLE PRECISION,
    ReservaAtual DOUBLE PRECISION,
    PRIMARY KEY (CodPro, CodMov)
);

/* The next movement number of a product, MAX(CodMov) + 1, read from the index. */
CREATE DESCENDING INDEX ProdutosMov_CodProDesc ON ProdutosMov (CodPro, CodMov);

/* The stock ledger. A row is inserted with CodPro, Tipo, QtdMov and Historico; the
   trigger below fills the rest. The balance of a product is QtdAtual of its highest
   CodMov. */
CREATE GENERATOR Gen_ProdutosMov2;

CREATE TABLE ProdutosMov2 (
    CodMov INTEGER NOT NULL PRIMARY KEY,
    CodPro INTEGER NOT NULL,
    Data TIMESTAMP,
    Tipo INTEGER,
    QtdMov DOUBLE PRECISION,
    QtdAnt DOUBLE PRECISION,
    QtdAtual DOUBLE PRECISION,
    Historico VARCHAR(50)
);

/* Descending, so the latest movement of a product (MAX(CodMov)) is read from the
   index without walking the product's whole history. */
CREATE DESCENDING INDEX ProdutosMov2_CodPro ON ProdutosMov2 (CodPro, CodMov);

/* Consumer invoices (modelo 2) of the back office. Status -1: valid. */
CREATE TABLE NFVenda (
    NumNF INTEGER NOT NULL PRIMARY KEY,
    Serie VARCHAR(3),
    SubSerie VARCHAR(3),
    DataEmi DATE,
    CodCli INTEGER,
    TotalItens DOUBLE PRECISION,
    TotalNota DOUBLE PRECISION,
    Desconto DOUBLE PRECISION,
    BaseICMS DOUBLE PRECISION,
    VlrICMS DOUBLE PRECISION,
    Status SMALLINT
);

CREATE TABLE NFVendaItens (
    NumNF INTEGER NOT NULL,
    CodPro INTEGER NOT NULL,
    Qtd DOUBLE PRECISION,
    TotalItem DOUBLE PRECISION,
    VlrICMS DOUBLE PRECISION,
    CST VARCHAR(3),
    PerICMS DOUBLE PRECISION,
    CodCfop INTEGER,
    PRIMARY KEY (NumNF, CodPro),
    FOREIGN KEY (NumNF) REFERENCES NFVenda (NumNF) ON DELETE CASCADE ON UPDATE CASCADE
);

/* Electronic invoices of the back office. Status -1: valid, 2: cancelled. */
CREATE TABLE PDVNFeVenda (
    NumNF INTEGER NOT NULL PRIMARY KEY,
    CodCli INTEGER,
    Serie VARCHAR(3),
    ChaveNFe VARCHAR(44),
    DataEmi DATE,
    DataSaida DATE,
    TotalNota DOUBLE PRECISION,
    Desconto DOUBLE PRECISION,
    TotalItens DOUBLE PRECISION,
    FretePorConta SMALLINT,
    VlrFrete DOUBLE PRECISION,
    VlrSeguro DOUBLE PRECISION,
    OutrasDesp DOUBLE PRECISION,
    BaseICMS DOUBLE PRECISION,
    VlrICMS DOUBLE PRECISION,
    BaseICMSSub DOUBLE PRECISION,
    VlrICMSSub DOUBLE PRECISION,
    VlrIPI DOUBLE PRECISION,
    Status SMALLINT,
    Operacao SMALLINT
);

CREATE TABLE PDVNFeVendaItens (
    NumNF INTEGER NOT NULL,
    CodPro INTEGER NOT NULL,
    CodNat INTEGER,
    CST VARCHAR(3),
    PerICMS DOUBLE PRECISION,
    Qtd DOUBLE PRECISION,
    TotalItem DOUBLE PRECISION,
    BaseICMS DOUBLE PRECISION,
    BaseSubTrib DOUBLE PRECISION,
    VlrSubTrib DOUBLE PRECISION,
    VlrIPI DOUBLE PRECISION,
    VlrICMS DOUBLE PRECISION,
    PRIMARY KEY (NumNF, CodPro),
    FOREIGN KEY (NumNF) REFERENCES PDVNFeVenda (NumNF) ON DELETE CASCADE ON UPDATE CASCADE
);

/* Back-office orders: CodPedEcf points to the budget a coupon was made from. */
CREATE TABLE Pedidos (
    CodPedido INTEGER NOT NULL PRIMARY KEY,
    CodPedEcf INTEGER
);

/* Operators. Senha holds the password digest, or "NOVA" for a password to be set
   at the next login. */
CREATE TABLE Usuarios (
    CodUsuario SMALLINT NOT NULL PRIMARY KEY,
    Usuario VARCHAR(10) NOT NULL UNIQUE,
    NomeUsuario VARCHAR(40),
    Senha VARCHAR(200)
);

/* ---------------------------------------------------------------- configuration */

/* One row. The developer identification columns (EmpresaECF, CNPJEmpECF, IEEmpECF,
   InscMunEmpECF, NomeSistemaECF, VersaoECF, VersaoERPAFECF) are stored scrambled. */
CREATE TABLE PDVConfig (
    TipoEmpresa SMALLINT NOT NULL,
    Empresa VARCHAR(50) NOT NULL,
    Endereco VARCHAR(40),
    NumEnd VARCHAR(5),
    ComplEnd VARCHAR(15),
    Bairro VARCHAR(30),
    CodCidade INTEGER,
    CEP VARCHAR(8),
    CNPJ VARCHAR(14),
    IE VARCHAR(20),
    InscMun VARCHAR(20),
    Telefone VARCHAR(15),
    Email VARCHAR(50),
    Site VARCHAR(50),
    Responsavel VARCHAR(40),
    MsgCupom VARCHAR(40),
    MsgPed VARCHAR(50),
    CodCliente INTEGER,
    CodCondPagPadrao INTEGER,
    TipoVendaPadrao INTEGER,
    NFSeriePadrao VARCHAR(2),
    NFSubSeriePadrao VARCHAR(3),
    AliqPIS DOUBLE PRECISION NOT NULL,
    AliqCOFINS DOUBLE PRECISION NOT NULL,
    AliqISS DOUBLE PRECISION NOT NULL,
    AliqCSLL DOUBLE PRECISION NOT NULL,
    AliqIR DOUBLE PRECISION NOT NULL,
    AliqSimples DOUBLE PRECISION NOT NULL,
    CredICMS CHAR(1),
    CredIPI CHAR(1),
    CredPIS CHAR(1),
    CredCOFINS CHAR(1),
    TEF CHAR(1),
    TipoNF INTEGER,
    SerieCertDig VARCHAR(50),
    TipoECF VARCHAR(3),
    VelocidadeECF INTEGER,
    Rede SMALLINT,
    CF CHAR(1) NOT NULL,
    EmpresaECF VARCHAR(50),
    CNPJEmpECF VARCHAR(14),
    IEEmpECF VARCHAR(20),
    InscMunEmpECF VARCHAR(20),
    NomeSistemaECF VARCHAR(50),
    VersaoECF VARCHAR(5),
    VersaoERPAFECF VARCHAR(4),
    ContatoEmpECF VARCHAR(30),
    ChavePublica VARCHAR(256) NOT NULL,
    ChavePrivada VARCHAR(256) NOT NULL,
    NomeContador VARCHAR(40),
    CPFContador VARCHAR(11),
    CRCContador VARCHAR(20),
    CNPJContador VARCHAR(14),
    EndContador VARCHAR(40),
    NumEndContador VARCHAR(5),
    ComplEndContador VARCHAR(20),
    BairroContador VARCHAR(30),
    CEPContador VARCHAR(8),
    CodMunContador INTEGER,
    TelContador VARCHAR(16),
    FaxContador VARCHAR(16),
    EmailContador VARCHAR(50),
    /* What the store's scale prints in its labels (EAN-13 starting with 2): 'P' the
       weight in grams, 'V' the price in cents. */
    EtiquetaBalanca CHAR(1) DEFAULT 'P'
);

/* One row per fiscal printer. NomeComp, MarcaECF, ModeloECF, TipoECF, Serie,
   CodNacional, GrandeTotal and NumLaudo are stored scrambled; CodMD5 through the
   MD5 scrambling. A new row takes the highest CodECF plus one. */
CREATE TABLE PDVConfigECF (
    CodECF INTEGER NOT NULL PRIMARY KEY,
    NomeComp VARCHAR(30) NOT NULL,
    MarcaECF VARCHAR(10) NOT NULL,
    ModeloECF VARCHAR(15) NOT NULL,
    TipoECF VARCHAR(7) NOT NULL,
    Serie VARCHAR(20) NOT NULL,
    CodNacional VARCHAR(20) NOT NULL,
    MFAdicional CHAR(1),
    VersaoSB VARCHAR(10) NOT NULL,
    DataSB TIMESTAMP NOT NULL,
    HoraSB TIMESTAMP NOT NULL,
    GrandeTotal VARCHAR(20) NOT NULL,
    NumLaudo VARCHAR(20) NOT NULL,
    DescontoISS CHAR(1) NOT NULL,
    ImpMatr CHAR(1) NOT NULL,
    CodMD5 VARCHAR(100) NOT NULL
);

CREATE INDEX PDVConfigECF_NomeComp ON PDVConfigECF (NomeComp);

/* The daily stock stamp: one row. */
CREATE TABLE PDVAtualizaEstoque (
    Data TIMESTAMP,
    CodECF INTEGER
);

/* 1 DINHEIRO, 2 CHEQUE, 3 CARTAO, 4 A PRAZO. */
CREATE TABLE PDVFormaPagto (
    CodFormaPag SMALLINT NOT NULL PRIMARY KEY,
    DescFormaPag VARCHAR(20)
);

/* ---------------------------------------------------------------- sales documents */

/* Integrity code of the rows that carry a Chave column, given on insert. */
CREATE GENERATOR Gen_Chave;

/* Fiscal coupons. CodCupom comes from Gen_CupomFiscal. Status: "O" open, "P" closed,
   "C" cancelled. */
CREATE GENERATOR Gen_CupomFiscal;

CREATE TABLE PDVCupomFiscal (
    CodCupom INTEGER NOT NULL PRIMARY KEY,
    NumCupom INTEGER,
    CodECF INTEGER,
    CodCliente INTEGER NOT NULL,
    CodPed INTEGER,
    CodPreVenda INTEGER,
    Data TIMESTAMP,
    Hora TIMESTAMP,
    ValItens DOUBLE PRECISION NOT NULL,
    Desconto DOUBLE PRECISION NOT NULL,
    Acrescimo DOUBLE PRECISION NOT NULL,
    Total DOUBLE PRECISION NOT NULL,
    COO INTEGER,
    CCF INTEGER,
    Status CHAR(1),
    GerPorOrc CHAR(1),
    NomeCliente VARCHAR(50),
    CPFCNPJ VARCHAR(14),
    Chave INTEGER
);

CREATE INDEX PDVCupomFiscal_Data ON PDVCupomFiscal (Data);

/* Coupon items. Cancelado: "N" active, "S" cancelled; rows are never deleted.
   CodSitTrib: origin digit followed by the CST. TotParcRedZ takes the tax code of the
   product when the insert leaves it out. PerICMS is the same rate under the name some
   readers use. */
CREATE TABLE PDVCupomFiscalItens (
    CodCupom INTEGER NOT NULL,
    Item INTEGER NOT NULL,
    CodPro INTEGER,
    Ordem INTEGER,
    Qtd DOUBLE PRECISION,
    PrecoInf DOUBLE PRECISION,
    PreVenda DOUBLE PRECISION,
    Desconto DOUBLE PRECISION,
    TotalItem DOUBLE PRECISION,
    PreCus DOUBLE PRECISION,
    Cancelado CHAR(1),
    CodSitTrib VARCHAR(3),
    PercICMS DOUBLE PRECISION,
    TotParcRedZ VARCHAR(7),
    PerICMS COMPUTED BY (PercICMS),
    PRIMARY KEY (CodCupom, Item),
    FOREIGN KEY (CodCupom) REFERENCES PDVCupomFiscal (CodCupom) ON DELETE CASCADE ON UPDATE CASCADE
);

/* One row per coupon and payment means. */
CREATE TABLE PDVCupomFiscalFP (
    CodCupom INTEGER NOT NULL,
    CodFormaPag SMALLINT NOT NULL,
    Valor NUMERIC(18, 4),
    Serie VARCHAR(20),
    COO INTEGER,
    GNF INTEGER,
    CCF INTEGER,
    Chave INTEGER,
    PRIMARY KEY (CodCupom, CodFormaPag),
    FOREIGN KEY (CodCupom) REFERENCES PDVCupomFiscal (CodCupom) ON DELETE CASCADE ON UPDATE CASCADE
);

/* Budgets (DAV). CodPed: highest plus one. Status: "O" open, "P" closed and printed,
   "C" cancelled. NumDav, the number the fiscal files carry, is the code as ten
   digits unless the insert gives one. */
CREATE TABLE PDVPedVenda (
    CodPed INTEGER NOT NULL PRIMARY KEY,
    NumDav VARCHAR(13),
    CodCliente INTEGER NOT NULL,
    CodUsuario SMALLINT NOT NULL,
    Data TIMESTAMP NOT NULL,
    Hora TIMESTAMP,
    CodCondPag INTEGER,
    ValItens DOUBLE PRECISION,
    Desconto DOUBLE PRECISION,
    Acrescimo DOUBLE PRECISION,
    Frete DOUBLE PRECISION,
    TotalPed DOUBLE PRECISION,
    Observacao VARCHAR(255),
    Status CHAR(1),
    CodNF INTEGER,
    CodCupom INTEGER,
    COO INTEGER,
    CCF INTEGER,
    Chave INTEGER
);

CREATE TABLE PDVPedVendaItens (
    CodPed INTEGER NOT NULL,
    Item INTEGER NOT NULL,
    CodPro INTEGER,
    Ordem INTEGER,
    Qtd DOUBLE PRECISION,
    PrecoInf DOUBLE PRECISION,
    PreVenda DOUBLE PRECISION,
    Desconto DOUBLE PRECISION,
    TotalItem DOUBLE PRECISION,
    PreCus DOUBLE PRECISION,
    Cancelado CHAR(1),
    CodSitTrib VARCHAR(3),
    PercICMS DOUBLE PRECISION,
    TotParcRedZ VARCHAR(5),
    Chave INTEGER,
    PRIMARY KEY (CodPed, Item),
    FOREIGN KEY (CodPed) REFERENCES PDVPedVenda (CodPed) ON DELETE CASCADE ON UPDATE CASCADE
);

/* Pre-sales, written by the pre-sale terminal. Status "C": turned into a coupon. */
CREATE TABLE PDVPreVenda (
    CodPreVenda INTEGER NOT NULL PRIMARY KEY,
    CodCliente INTEGER,
    CodUsuario SMALLINT,
    Data TIMESTAMP,
    CodCondPag INTEGER,
    ValItens DOUBLE PRECISION,
    Desconto DOUBLE PRECISION,
    Acrescimo DOUBLE PRECISION,
    Frete DOUBLE PRECISION,
    TotalPreVenda DOUBLE PRECISION,
    Observacao VARCHAR(255),
    Status CHAR(1),
    CodNF INTEGER,
    CodPed INTEGER,
    CodCupom INTEGER,
    COO INTEGER,
    CCF INTEGER
);

CREATE TABLE PDVPreVendaItens (
    CodPreVenda INTEGER NOT NULL,
    Item INTEGER NOT NULL,
    CodPro INTEGER,
    Ordem INTEGER,
    Qtd DOUBLE PRECISION,
    PrecoInf DOUBLE PRECISION,
    PreVenda DOUBLE PRECISION,
    Desconto DOUBLE PRECISION,
    TotalItem DOUBLE PRECISION,
    PreCus DOUBLE PRECISION,
    Cancelado CHAR(1),
    CodSitTrib VARCHAR(3),
    PercICMS DOUBLE PRECISION,
    Chave INTEGER,
    PRIMARY KEY (CodPreVenda, Item),
    FOREIGN KEY (CodPreVenda) REFERENCES PDVPreVenda (CodPreVenda) ON DELETE CASCADE ON UPDATE CASCADE
);

/* Manual invoices. Status: 0 open, -1 closed, 1 printed, 2 cancelled. */
CREATE TABLE PDVNFManual (
    NumNF INTEGER NOT NULL PRIMARY KEY,
    Serie VARCHAR(2),
    SubSerie VARCHAR(3),
    Tipo SMALLINT,
    CodTipoVenda INTEGER,
    CodCondPag INTEGER,
    CodFormaPag SMALLINT,
    CodCFOP INTEGER,
    CodCliente INTEGER,
    DataEmi TIMESTAMP NOT NULL,
    HoraEmi TIMESTAMP NOT NULL,
    DataSaida TIMESTAMP,
    HoraSaida TIMESTAMP,
    BaseICMS DOUBLE PRECISION NOT NULL,
    VlrICMS DOUBLE PRECISION NOT NULL,
    BaseICMSSub DOUBLE PRECISION NOT NULL,
    VlrICMSSub DOUBLE PRECISION NOT NULL,
    BaseIPI DOUBLE PRECISION NOT NULL,
    VlrIPI DOUBLE PRECISION NOT NULL,
    TotalItens DOUBLE PRECISION NOT NULL,
    VlrFrete DOUBLE PRECISION NOT NULL,
    VlrSeguro DOUBLE PRECISION NOT NULL,
    OutrasDesp DOUBLE PRECISION NOT NULL,
    Desconto DOUBLE PRECISION NOT NULL,
    TotalNota DOUBLE PRECISION NOT NULL,
    CodTransp INTEGER,
    FretePorConta SMALLINT,
    PlacaVeic VARCHAR(8),
    UFVeic VARCHAR(2),
    DocReferido INTEGER,
    ObsFiscal VARCHAR(255),
    Status SMALLINT,
    CodPed INTEGER
);

CREATE TABLE PDVNFManualItens (
    NumNF INTEGER NOT NULL,
    CodPro INTEGER NOT NULL,
    Qtd DOUBLE PRECISION,
    PreVenda DOUBLE PRECISION,
    TotalItem DOUBLE PRECISION,
    CodCFOP INTEGER,
    CST VARCHAR(3) DEFAULT '060',
    PercICMS DOUBLE PRECISION,
    VlrICMS DOUBLE PRECISION DEFAULT 0,
    VlrRedBC DOUBLE PRECISION DEFAULT 0,
    PRIMARY KEY (NumNF, CodPro),
    FOREIGN KEY (NumNF) REFERENCES PDVNFManual (NumNF) ON DELETE CASCADE ON UPDATE CASCADE
);

/* ---------------------------------------------------------------- readings and day closing */

/* Day closings. CodReducao: highest plus one over all printers. */
CREATE TABLE PDVReducaoZ (
    CodReducao INTEGER NOT NULL PRIMARY KEY,
    CodECF INTEGER,
    Data DATE,
    Hora TIMESTAMP,
    COO INTEGER,
    GrandeTotal NUMERIC(18, 2),
    CRO INTEGER,
    CRZ INTEGER,
    DataMovimento DATE,
    VlrTotal DOUBLE PRECISION,
    Serie VARCHAR(20),
    Chave INTEGER
);

/* The totalizers of a day closing: "II", "NN", "FF", "Can-T" or a tax-rate code. */
CREATE TABLE PDVReducaoZItens (
    CodReducao INTEGER NOT NULL,
    TotParcRedZ VARCHAR(7) NOT NULL,
    Aliquota VARCHAR(10),
    Valor DOUBLE PRECISION,
    Chave INTEGER,
    PRIMARY KEY (CodReducao, TotParcRedZ),
    FOREIGN KEY (CodReducao) REFERENCES PDVReducaoZ (CodReducao) ON DELETE CASCADE ON UPDATE CASCADE
);

/* Other documents issued by the printer. Tipo: "NC" reading, "RG" management
   report, "CN" non-fiscal voucher. */
CREATE TABLE PDVRegistroR06 (
    COO INTEGER,
    GNF INTEGER,
    GRG INTEGER,
    CDC INTEGER,
    DataFin DATE,
    HoraFin TIME,
    Tipo VARCHAR(2),
    Serie VARCHAR(20)
);

COMMIT;

/* ---------------------------------------------------------------- triggers */

SET TERM ^ ;

/* The ledger row takes the next movement number, the moment of the server,
   the previous balance of the product and the balance after the movement. */
CREATE TRIGGER ProdutosMov2_BI FOR ProdutosMov2
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.CodMov = GEN_ID(Gen_ProdutosMov2, 1);
    NEW.Data = CURRENT_TIMESTAMP;
    NEW.QtdAnt = COALESCE((SELECT M.QtdAtual FROM ProdutosMov2 M
                           WHERE M.CodPro = NEW.CodPro
                             AND M.CodMov = (SELECT MAX(L.CodMov) FROM ProdutosMov2 L
                                             WHERE L.CodPro = NEW.CodPro)), 0);
    NEW.QtdAtual = NEW.QtdAnt + COALESCE(NEW.QtdMov, 0);
END^

CREATE TRIGGER PDVCupomFiscal_BI FOR PDVCupomFiscal
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.Chave = GEN_ID(Gen_Chave, 1);
END^

CREATE TRIGGER PDVCupomFiscalItens_BI FOR PDVCupomFiscalItens
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.TotParcRedZ IS NULL) THEN
        NEW.TotParcRedZ = (SELECT P.SitTribut FROM Produtos P WHERE P.CodPro = NEW.CodPro);
END^

CREATE TRIGGER PDVCupomFiscalFP_BI FOR PDVCupomFiscalFP
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.Chave = GEN_ID(Gen_Chave, 1);
END^

CREATE TRIGGER PDVPedVenda_BI FOR PDVPedVenda
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.Chave = GEN_ID(Gen_Chave, 1);
    IF (NEW.NumDav IS NULL) THEN
        NEW.NumDav = LPAD(NEW.CodPed, 10, '0');
END^

CREATE TRIGGER PDVPedVendaItens_BI FOR PDVPedVendaItens
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.Chave = GEN_ID(Gen_Chave, 1);
END^

CREATE TRIGGER PDVPreVendaItens_BI FOR PDVPreVendaItens
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.Chave = GEN_ID(Gen_Chave, 1);
END^

CREATE TRIGGER PDVReducaoZ_BI FOR PDVReducaoZ
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.Chave = GEN_ID(Gen_Chave, 1);
END^

CREATE TRIGGER PDVReducaoZItens_BI FOR PDVReducaoZItens
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.Chave = GEN_ID(Gen_Chave, 1);
END^

/* Records the pieces of a product's InfCompl (see ProdutosInfComplGramas), or with
   Apaga = 1 removes them: by the key, piece by piece, as the text was. */
CREATE PROCEDURE ProdutosInfComplGramas_Grava (CodPro INTEGER, Texto VARCHAR(255), Apaga SMALLINT)
AS
DECLARE Posicao INTEGER = 1;
DECLARE Tamanho INTEGER;
DECLARE Completo VARCHAR(257);
DECLARE Grama VARCHAR(3);
BEGIN
    Tamanho = COALESCE(CHAR_LENGTH(Texto), 0);
    Completo = Texto || ASCII_CHAR(1) || ASCII_CHAR(1);
    WHILE (Posicao <= Tamanho) DO
    BEGIN
        Grama = SUBSTRING(Completo FROM Posicao FOR 3);
        IF (Apaga = 1) THEN
            DELETE FROM ProdutosInfComplGramas G WHERE G.Grama = :Grama AND G.CodPro = :CodPro;
        ELSE IF (NOT EXISTS (SELECT 1 FROM ProdutosInfComplGramas G
                             WHERE G.Grama = :Grama AND G.CodPro = :CodPro)) THEN
            INSERT INTO ProdutosInfComplGramas (Grama, CodPro) VALUES (:Grama, :CodPro);
        Posicao = Posicao + 1;
    END
END^

CREATE TRIGGER Produtos_AI_Gramas FOR Produtos
ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
    EXECUTE PROCEDURE ProdutosInfComplGramas_Grava NEW.CodPro, NEW.InfCompl, 0;
END^

/* Texts that differ only by trailing spaces compare equal, hence the lengths. */
CREATE TRIGGER Produtos_AU_Gramas FOR Produtos
ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    IF (NEW.CodPro <> OLD.CodPro OR NEW.InfCompl IS DISTINCT FROM OLD.InfCompl
        OR CHAR_LENGTH(NEW.InfCompl) IS DISTINCT FROM CHAR_LENGTH(OLD.InfCompl)) THEN
    BEGIN
        EXECUTE PROCEDURE ProdutosInfComplGramas_Grava OLD.CodPro, OLD.InfCompl, 1;
        EXECUTE PROCEDURE ProdutosInfComplGramas_Grava NEW.CodPro, NEW.InfCompl, 0;
    END
END^

CREATE TRIGGER Produtos_AD_Gramas FOR Produtos
ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
    EXECUTE PROCEDURE ProdutosInfComplGramas_Grava OLD.CodPro, OLD.InfCompl, 1;
END^

SET TERM ; ^

/* ---------------------------------------------------------------- views */

/* The coupons and day closings under the names some readers use; single-table
   views, so they can be written through as well. */
CREATE VIEW CupomFiscal AS SELECT * FROM PDVCupomFiscal;
CREATE VIEW CupomFiscalItens AS SELECT * FROM PDVCupomFiscalItens;
CREATE VIEW ReducaoZ AS SELECT * FROM PDVReducaoZ;
CREATE VIEW ReducaoZItens AS SELECT * FROM PDVReducaoZItens;

COMMIT;
