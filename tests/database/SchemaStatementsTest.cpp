#include "database/Connection.h"
#include "database/SqlText.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

// The statements the programs send, as they send them (the ones built from pieces
// completed with parameters). Each must find every table and column it names.
const char* const statements[] = {
    // start-up, configuration and login
    "Select MsgCupom, TEF, Empresa From PDVConfig",
    "Select C.Empresa, C.Cnpj, C.CodCliente, CL.NomeCli, C.CodCondPagPadrao, CP.DesCondPag, "
    "C.TipoVendaPadrao, "
    "TV.DescTipoVenda, C.NFSeriePadrao, C.NFSubSeriePadrao, C.IE, CI.DescCidade, CI.UF, Current_Timestamp As "
    "Data "
    "From PDVConfig C Left Join Clientes CL On C.CodCliente = CL.CodCli Left Join CondPag CP On "
    "C.CodCondPagPadrao = "
    "CP.CodCondPag Left Join TipoVenda TV On C.TipoVendaPadrao = TV.CodTipoVenda Left Join Cidades CI On "
    "C.CodCidade = "
    "CI.CodCidade",
    "Select CodUsuario, Usuario, NomeUsuario, Senha From Usuarios Where Usuario = :pUsuario",
    "Update Usuarios Set Senha = :pSenha Where Usuario = :pUsuario",
    "Select CodECF, MarcaECF, CodMD5, ImpMatr, Serie, CodNacional From PDVConfigECF Where NomeComp = "
    ":pNomeComp",
    "Select * From PDVConfigECF Where NomeComp = :pNomeComp",
    "Select CodECF, MarcaECF, CodMD5, ImpMatr, Serie From PDVConfigECF Where NomeComp = :pNomeComp",
    "Select Data from CupomFiscal Where Data = :pData",
    // keys
    "Select Gen_ID(Gen_CupomFiscal, 1) As Maior From RDB$DATABASE",
    "Select Coalesce(Max(CodReducao) + 1, 1) CodReducao From PDVreducaoZ",
    "Select Coalesce(Max(CodPed), 0) CodPed From PDVPedVenda",
    "Select Max(CodECF) as Ultimo From PDVConfigECF",
    "SELECT MAX(CODCLI) AS MAIOR FROM CLIENTES",
    "select first 1 * from Cidades",
    // stock ledger and stamp
    "Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) Values (:pCodPro, :pTipo, :pQtdMov, "
    ":pHistorico)",
    "Select QtdAtual From ProdutosMov2 Where CodPro = :pCodProduto And CodMov = (Select Max(CodMov) From "
    "ProdutosMov2 "
    "Where CodPro = :pCodProduto)",
    "SELECT DATA FROM PDVATUALIZAESTOQUE",
    "UPDATE PDVATUALIZAESTOQUE SET DATA = :pDATA, CODECF = :pCODECF",
    // printer routines, readings and day closing
    "Update PDVConfigEcf Set GrandeTotal = :pGrandeTotal Where NomeComp = :pNomeComp",
    "Select VlrTotal, CRO, CRZ from ReducaoZ Where CodReducao = (Select Max(CodReducao) from ReducaoZ)",
    "Select DataMovimento From PDVReducaoZ Where CRZ = :pCRZ",
    "Select CodReducao From PDVReducaoZ Where CodEcf = :codECF and Data = :Data",
    "Delete From PDVReducaoZ  Where CodReducao = :CodReducao",
    "Delete From PDVReducaoZItens  Where CodReducao = :CodReducao",
    "Insert Into PDVReducaoZ (CodReducao, CodEcf, Data, Hora, COO, GrandeTotal, CRO, CRZ, DataMovimento, "
    "VlrTotal, "
    "Serie) Values (:pCodReducao, :pCodEcf, :pData, :pHora, :pCOO, :pGrandeTotal, :pCRO, :pCRZ, "
    ":pDataMovimento, "
    ":pVlrTotal, :pSerie)",
    "Select Max(CodReducao) as MaiorRed, Current_Timestamp From PDVReducaoZ",
    "Insert Into PDVReducaoZItens (CodReducao, TotParcRedZ, Valor) Values (:CodReducao, :TotParcRedZ, "
    ":Valor)",
    "Select CodNacional, Serie From PDVConfigEcf Where CodECf = :pCodEcf",
    "Insert Into PDVRegistroR06 (COO, GNF, GRG, CDC, DATAFIN, HORAFIN, TIPO, SERIE) Values (:pCOO, :pGNF, "
    ":pGRG, :pCDC "
    ", :pDataFin, :pHoraFin, :pTipo, :pSerie)",
    // coupon
    "SELECT CF.*, C.NOMECLI, C.CPFCLI, C.CNPJCLI FROM PDVCUPOMFISCAL CF INNER JOIN CLIENTES C ON "
    "CF.CODCLIENTE = "
    "C.CODCLI WHERE CODCUPOM = :CODCUPOM",
    "INSERT INTO PDVCUPOMFISCAL (CODCUPOM, NUMCUPOM, CODECF, CODCLIENTE, CODPED, DATA, HORA, COO, STATUS, "
    "CCF, "
    "GERPORORC, CPFCNPJ, CHAVE, CODPREVENDA, VALITENS, DESCONTO, ACRESCIMO, TOTAL) VALUES (:CODCUPOM, "
    ":NUMCUPOM, "
    ":CODECF, :CODCLIENTE, :CODPED, :DATA, :HORA, :COO, :STATUS, :CCF, :GERPORORC, :CPFCNPJ, :CHAVE, "
    ":CODPREVENDA, "
    ":VALITENS, :DESCONTO, :ACRESCIMO, :TOTAL)",
    "SELECT CI.CODCUPOM, CI.CODPRO, P.CODPROFABR, P.LOCAL, P.SITTRIBUT, P.ESTOQUE, D.DESCDESCPRO, F.DESFABR, "
    "CI.ITEM, "
    "CI.ORDEM, CI.QTD, CI.PRECOINF, CI.PREVENDA, CI.DESCONTO, CI.TOTALITEM, CI.PRECUS, CI.CANCELADO, "
    "CI.CODSITTRIB, "
    "CI.PERCICMS, P.CODUN, P.CODFISCAL NCM FROM PDVCUPOMFISCALITENS CI INNER JOIN PRODUTOS P ON CI.CODPRO = "
    "P.CODPRO "
    "INNER JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR "
    "WHERE "
    "CI.CODCUPOM = :CODCUPOM",
    "INSERT INTO PDVCUPOMFISCALITENS (CODCUPOM, CODPRO, ITEM, ORDEM, QTD, PRECOINF, PREVENDA, DESCONTO, "
    "TOTALITEM, "
    "PRECUS, CANCELADO, CODSITTRIB, PERCICMS) VALUES (:CODCUPOM, :CODPRO, :ITEM, :ORDEM, :QTD, :PRECOINF, "
    ":PREVENDA, "
    ":DESCONTO, :TOTALITEM, :PRECUS, :CANCELADO, :CODSITTRIB, :PERCICMS)",
    "Select HabEstoqueF From Config",
    "Select Max(CodCupom) As Maior From PDVCupomFiscal Where CodECF = :pCodECF",
    "Update PDVCupomFiscal Set Status = 'C', CodPed = Null Where CodCupom = :pCodCupom",
    "Update PDVPedVenda Set CodCupom = Null, Status = 'C' Where CodCupom = :pCodCupom",
    "Select CodPed From PdvPedVenda Where COO = :pCOO",
    "Update Pedidos Set CodPedEcf = Null Where CodPedEcf = :pCodPed",
    "Select PI.CodPro, PI.Qtd, PI.Cancelado, P.COO, C.GerPorOrc From PdvPedVendaItens PI Inner Join "
    "PdvPedVenda P On "
    "PI.CodPed = P.CodPed Left Join PDVCupomFiscal C On P.CodCupom = C.CodCupom Where P.COO = :pCOO",
    "Update Produtos Set Reserva = Reserva + :pQtd Where CodPro = :pCodPro",
    "Update Produtos Set Estoque = Estoque + :pQtd Where CodPro = :pCodPro",
    "Select Estoque, Reserva From Produtos Where CodPro = :pCodPro",
    "Select Max(CodMov) CodMov From ProdutosMov Where CodPro = :pCodPro",
    "Insert Into ProdutosMov (CodPro, CodMov, Data, Historico, QtdMov, QtdAtual, QtdAnterior, Usuario, "
    "Terminal, "
    "ReservaAnt, ReservaMov, ReservaAtual ) Values (:pCodPro, :pCodMov, :pData, :pHistorico, :pQtdMov, "
    ":pQtdAtual, "
    ":pQtdAnterior, :pUsuario, :pTerminal, :pReservaAnt, :pReservaMov, :pReservaAtual)",
    "INSERT INTO PDVCUPOMFISCALFP (CODFORMAPAG, CODCUPOM, VALOR, CHAVE, SERIE, COO, GNF, CCF) VALUES "
    "(:CODFORMAPAG, "
    ":CODCUPOM, :VALOR, :CHAVE, :SERIE, :COO, :GNF, :CCF)",
    "Select CL.EndCli, CL.NumEndCli, CL.ComplEndCli, CL.BairroCli, CL.CepCli, C.DescCidade, CL.CPFCli, "
    "CL.CnpjCli, C.UF "
    "From Clientes CL Left Join Cidades C On CL.CodCidade = C.CodCidade Where CL.CodCli = :pCodCli",
    "Update PDVPedVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom Where CodPed = :pCodPed",
    "Update PDVPreVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom Where CodPreVenda = "
    ":pCodPreVenda",
    "Update PDVPreVenda Set Status = 'C', CodCupom = :pCodCupom, COO = :pCOO, CCF = :pCCF Where CodPreVenda "
    "= "
    ":pCodPreVenda",
    "Update Produtos Set Estoque = Estoque - :pQtde Where CodPro = :pCodPro",
    "Select Aliquota from ImpostoPorNCM where NCM = :NCM",
    "Update PDVCupomFiscalItens set Cancelado = 'S' Where CodCupom = :pCodCupom and Item = :pItem",
    // coupon from a budget or a pre-sale
    "SELECT PI.CODPREVENDA, PI.CODPRO, P.CODPROFABR, P.LOCAL, P.SITTRIBUT, P.ESTOQUE, D.DESCDESCPRO, "
    "F.DESFABR, PI.ITEM, "
    "PI.ORDEM, PI.QTD, PI.PRECOINF, PI.PREVENDA, PI.DESCONTO, PI.TOTALITEM, PI.PRECUS, PI.CANCELADO, "
    "PI.CODSITTRIB, "
    "PI.PERCICMS, P.CODUN FROM PDVPREVENDAITENS PI INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO INNER JOIN "
    "DESCPROD D "
    "ON P.CODDESCPRO = D.CODDESCPRO INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR WHERE PI.CODPREVENDA = "
    ":CODPREVENDA",
    "SELECT C.CODCLI, C.NOMECLI, C.NOMEFANTCLI, CI.UF, C.CPFCLI, C.CNPJCLI FROM CLIENTES C LEFT JOIN CIDADES "
    "CI ON "
    "C.CODCIDADE = CI.CODCIDADE WHERE C.NOMECLI LIKE :StrParam",
    "SELECT lpad(PV.CODPED, 10, '0') CODPED, PV.DATA, PV.CODCLIENTE, CL.NOMECLI, PV.CODUSUARIO, U.USUARIO, "
    "PV.CODCONDPAG, C.DESCONDPAG, PV.VALITENS, PV.DESCONTO, PV.ACRESCIMO, PV.FRETE, PV.TOTALPED AS TOTAL, "
    "PV.OBSERVACAO FROM PDVPEDVENDA PV INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI INNER JOIN "
    "USUARIOS U ON "
    "PV.CODUSUARIO = U.CODUSUARIO LEFT JOIN CONDPAG C ON PV.CODCONDPAG = C.CODCONDPAG WHERE PV.CODNF IS NULL "
    "AND "
    "PV.CODCUPOM IS NULL AND PV.STATUS = 'P' AND PV.CODCLIENTE = :pCodCliente ORDER BY CODPED DESC",
    "SELECT lpad(PV.CODPREVENDA, 10, '0') CODPREVENDA, PV.DATA, PV.CODCLIENTE, CL.NOMECLI, PV.CODUSUARIO, "
    "U.USUARIO, "
    "PV.CODCONDPAG, C.DESCONDPAG, PV.VALITENS, PV.DESCONTO, PV.ACRESCIMO, PV.FRETE, PV.TOTALPREVENDA AS "
    "TOTAL, "
    "PV.OBSERVACAO FROM PDVPREVENDA PV INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI LEFT JOIN "
    "USUARIOS U ON "
    "PV.CODUSUARIO = U.CODUSUARIO LEFT JOIN CONDPAG C ON PV.CODCONDPAG = C.CODCONDPAG WHERE PV.CODNF IS NULL "
    "AND "
    "PV.CODCUPOM IS NULL AND PV.STATUS = 'F' AND PV.CODPREVENDA = :pCodPreVenda",
    "SELECT PI.CODPREVENDA, PI.CODPRO, P.CODPROFABR, P.LOCAL, P.SITTRIBUT, P.ESTOQUE, D.DESCDESCPRO, "
    "F.DESFABR, PI.ITEM, "
    "PI.ORDEM, PI.QTD, PI.PRECOINF, PI.PREVENDA, PI.DESCONTO, PI.TOTALITEM, PI.PRECUS, PI.CANCELADO, "
    "PI.CODSITTRIB, "
    "PI.PERCICMS, P.CODUN, PV.CODCLIENTE, PV.VALITENS, PV.ACRESCIMO, PV.DESCONTO, PV.TOTALPREVENDA, "
    "CL.NOMECLI, "
    "CL.CPFCLI, CL.CNPJCLI, CL.ENDCLI, CL.NUMENDCLI, CL.COMPLENDCLI, CL.BAIRROCLI, CL.CEPCLI, C.DESCCIDADE, "
    "C.UF FROM "
    "PDVPREVENDAITENS PI INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO INNER JOIN PDVPREVENDA PV ON "
    "PI.CODPREVENDA = "
    "PV.CODPREVENDA INNER JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO INNER JOIN FABRICANTES F ON "
    "P.CODFABR = "
    "F.CODFABR INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI LEFT JOIN CIDADES C ON CL.CODCIDADE = "
    "C.CODCIDADE "
    "WHERE PV.CODCUPOM IS NULL AND PV.DATA <= :pData ORDER BY CODPREVENDA, ITEM",
    // budgets
    "SELECT PV.CODPED, PV.CODCLIENTE, PV.CODUSUARIO, PV.DATA, PV.CODCONDPAG, PV.HORA, PV.VALITENS, "
    "PV.DESCONTO, "
    "PV.ACRESCIMO, PV.FRETE, PV.TOTALPED, PV.OBSERVACAO, PV.STATUS, PV.CODNF, PV.CODCUPOM, PV.COO, PV.CCF, "
    "CL.NOMECLI, U.USUARIO, C.DESCONDPAG FROM PDVPEDVENDA PV INNER JOIN CLIENTES CL ON PV.CODCLIENTE = "
    "CL.CODCLI LEFT "
    "JOIN USUARIOS U ON PV.CODUSUARIO = U.CODUSUARIO LEFT JOIN CONDPAG C ON PV.CODCONDPAG = C.CODCONDPAG "
    "WHERE "
    "PV.CODPED = :CODPED",
    "SELECT PI.CODPED, PI.ITEM, PI.CODPRO, PI.ORDEM, PI.QTD, PI.PRECOINF, PI.PREVENDA, PI.DESCONTO, "
    "PI.TOTALITEM, "
    "PI.PRECUS, PI.CANCELADO, PI.CODSITTRIB, PI.PERCICMS, PI.TOTPARCREDZ, P.CODPROFABR, P.LOCAL, "
    "D.DESCDESCPRO, "
    "F.DESFABR, P.CODUN FROM PDVPEDVENDAITENS PI INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO INNER JOIN "
    "DESCPROD D "
    "ON P.CODDESCPRO = D.CODDESCPRO INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR WHERE PI.CODPED = "
    ":CODPED",
    "SELECT lpad(PV.CODPED, 10, '0') CODPED, PV.DATA, CL.NOMECLI, PV.TOTALPED, PV.STATUS FROM PDVPEDVENDA PV "
    "INNER "
    "JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI WHERE PV.CODPED = :pCodPed ORDER BY CODPED DESC",
    "SELECT COO, lpad(PV.CODPED, 10, '0') CODPED, PV.DATA, CL.NOMECLI, PV.TOTALPED, PV.STATUS FROM "
    "PDVPEDVENDA PV "
    "INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI WHERE PV.COO = :pCOO ORDER BY COO DESC",
    "SELECT C.CODCLI, C.NOMECLI, C.NOMEFANTCLI, C.CPFCLI, C.CNPJCLI FROM CLIENTES C WHERE C.NOMECLI <> "
    "'CONSUMIDOR "
    "FINAL' AND (C.NOMECLI LIKE :StrParam OR C.NOMEFANTCLI LIKE :StrParam)",
    "Select CodCondPag, DesCondPag from CondPag where DesCondPag like :StrParam order by DesCondPag",
    "Select CodUsuario, Usuario from Usuarios where Usuario like :StrParam",
    // manual invoice
    "SELECT N.*, CP.DESCONDPAG, NT.CODFISCAL, NT.DESNAT, CL.NOMECLI, T.NOMETRANS, TV.DESCTIPOVENDA, C.UF "
    "FROM "
    "PDVNFMANUAL N LEFT JOIN CONDPAG CP ON N.CODCONDPAG = CP.CODCONDPAG LEFT JOIN NATOPER NT ON N.CODCFOP = "
    "NT.CODNAT "
    "LEFT JOIN CLIENTES CL ON N.CODCLIENTE = CL.CODCLI LEFT JOIN CIDADES C ON CL.CODCIDADE = C.CODCIDADE "
    "LEFT JOIN "
    "TRANSPORTADORAS T ON N.CODTRANSP = T.CODTRANS LEFT JOIN TIPOVENDA TV ON N.CODTIPOVENDA = "
    "TV.CODTIPOVENDA WHERE "
    "N.NUMNF = :NUMNF AND N.CODPED IS NULL",
    "SELECT NI.*, P.CODPROFABR, D.DESCDESCPRO, F.DESFABR, P.ORIGEM || P.TRIBUTACAO CODSITTRIB, P.CODUN, "
    "P.ESTOQUE, "
    "NT.CODFISCAL, NT.DESNAT FROM PDVNFMANUALITENS NI INNER JOIN PRODUTOS P ON NI.CODPRO = P.CODPRO INNER "
    "JOIN DESCPROD "
    "D ON P.CODDESCPRO = D.CODDESCPRO INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR INNER JOIN NATOPER "
    "NT ON "
    "NI.CODCFOP = NT.CODNAT WHERE NI.NUMNF = :NUMNF",
    "Select N.NumNF, N.Serie, N.DataEmi, C.NomeCli, N.TotalNota From PdvNfManual N Inner Join Clientes C On "
    "N.CodCliente = C.CodCli Where N.NumNF = :pNumNF",
    "Select C.CodCli, C.NomeCli, NomeFantCli, CI.UF From Clientes C Left Join Cidades CI on C.CodCidade = "
    "CI.CodCidade "
    "Where C.CodCli = :pCodCli",
    "SELECT N.CODNAT, N.CODFISCAL, N.DESNAT FROM NATOPER N WHERE N.TIPO = 1 AND (N.CODFISCAL LIKE '6%' OR "
    "N.CODFISCAL "
    "LIKE '7%')",
    "Select CodTipoVenda, DescTipoVenda from TipoVenda where DescTipoVenda like :StrParam",
    "Select CodTrans, NomeTrans from Transportadoras where NomeTrans like :StrParam",
    "Update produtos set estoque = estoque - :pQtd where codpro = :pCodpro",
    "Select Max(NumNF) From NFVenda Where CodCli = :pCodCli",
    // product search
    "SELECT P.CODPRO, P.CODPROFABR, P.ESTOQUE, P.PRECUS, P.PREVENDA, P.MARGLUC, P.DESCONTOMAXIMO, "
    "P.CODDESCPRO, "
    "P.INFCOMPL, P.LOCAL, P.CODFISCAL AS NCM, P.PERIPI, P.MVA, P.BASEICMSRED, P.OBSFISCAL, P.SITTRIBUT, "
    "P.SITTRIBUT AS "
    "TOTPARCREDZ, P.ORIGEM, P.TRIBUTACAO, P.ORIGEM || P.TRIBUTACAO AS CODSITTRIB, P.PERICMS AS PERCICMS, "
    "D.DESCDESCPRO, "
    "P.CODFABR, F.DESFABR, P.CODUN, CASE P.IAT WHEN '0' THEN 'A' ELSE 'T' END AS IAT, CASE P.PRODPROPRIA "
    "WHEN '0' THEN "
    "'P' ELSE 'T' END AS PRODPROPRIA FROM PRODUTOS P, DESCPROD D, FABRICANTES F WHERE P.CODDESCPRO = "
    "D.CODDESCPRO AND "
    "P.CODFABR = F.CODFABR AND P.CODPRO = :pCodPro "
    "UNION ALL SELECT P.CODPRO, P.CODPROFABR, P.ESTOQUE, P.PRECUS, P.PREVENDA, P.MARGLUC, P.DESCONTOMAXIMO, "
    "P.CODDESCPRO, P.INFCOMPL, P.LOCAL, P.CODFISCAL AS NCM, P.PERIPI, P.MVA, P.BASEICMSRED, P.OBSFISCAL, "
    "P.SITTRIBUT, "
    "P.SITTRIBUT AS TOTPARCREDZ, P.ORIGEM, P.TRIBUTACAO, P.ORIGEM || P.TRIBUTACAO AS CODSITTRIB, P.PERICMS "
    "AS PERCICMS, "
    "D.DESCDESCPRO, P.CODFABR, F.DESFABR, P.CODUN, CASE P.IAT WHEN '0' THEN 'A' ELSE 'T' END AS IAT, CASE "
    "P.PRODPROPRIA WHEN '0' THEN 'P' ELSE 'T' END AS PRODPROPRIA FROM PRODUTOS P, DESCPROD D, FABRICANTES F, "
    "SIMILARES "
    "S WHERE P.CODDESCPRO = D.CODDESCPRO AND P.CODFABR = F.CODFABR AND P.CODPRO = S.CODSIM AND S.CODPRO = "
    ":pCodPro",
    "SELECT P.CODPROFABR, D.DESCDESCPRO, F.DESFABR, P.PREVENDA, ESTOQUE, CODPRO FROM PRODUTOS P, DESCPROD D, "
    "FABRICANTES "
    "F WHERE P.CODDESCPRO = D.CODDESCPRO AND P.CODFABR = F.CODFABR AND P.CODPROFABR LIKE :StrParam",
    "Select CodDescPro, DescDescPro from DescProd where DescDescPro like :StrParam",
    "Select CodFabr, DesFabr from Fabricantes where DesFabr like :StrParam",
    // signing and the MD5 list
    "Select ChavePublica, ChavePrivada From PDVConfig",
    "Select CNPJEmpECF, IEEmpECF, InscMunEmpECF, EmpresaECF From PDVConfig",
    "Select NumLaudo From PDVConfigECF Where CodECF = :pCodECF",
    "Update PDVConfigECF Set CodMD5 = :pCodMD5 Where CodECF = :pCodECF",
    // movement by printer
    "Select * From PDVConfigECF Where CodEcf = :pCodECF",
    "Select CNPJEmpEcf, IEEmpEcf, InscMunEmpECF, EmpresaECF, NomeSistemaECF, VersaoECF, CNPJ, IE, InscMun, "
    "Empresa "
    "From PDVConfig",
    "Select CRZ, COO, CRO, DataMovimento, Data, Hora, VlrTotal From PDVReducaoZ Where CodEcf = :pCodECF And "
    "DataMovimento Between :pDataIni And :pDataFin",
    "Select R.CRZ, RI.TotParcRedZ, RI.Valor, RI.Chave From PDVReducaoZ R Inner Join PDVReducaoZItens RI On "
    "R.CodReducao = RI.CodReducao Where R.CodEcf = :pCodECF And R.DataMovimento Between :pDataIni And "
    ":pDataFin",
    "Select N.DataEmi, N.TotalNota, N.Desconto, N.OutrasDesp, N.Status, C.NomeCli, C.CPFCli, C.CNPJCli From "
    "PDVNFManual N Inner Join Clientes C On N.CodCliente = C.CodCli Where N.Status > 0 And N.DataEmi Between "
    ":pDataIni And :pDataFin",
    "Select CF.Data, CF.ValItens, CF.Total, CF.Desconto, CF.Acrescimo, CF.Status, CF.CCF, CF.COO, "
    "CF.CPFCNPJ, CF.Chave, "
    "C.NomeCli, C.CPFCli, C.CNPJCli From PDVCupomFiscal CF Inner Join Clientes C On CF.CodCliente = C.CodCli "
    "Where "
    "CF.CodECF = :pCodECF And CF.Data Between :pDataIni And :pDataFin And CF.Status <> 'O'",
    "Select NI.Qtd, NI.PreVenda, NI.TotalItem, P.CodPro, P.IAT, P.ProdPropria, P.SitTribut, P.CodUn, "
    "D.DescDescPro From "
    "PDVNFManualItens NI Inner Join NFVenda N On NI.NumNF = N.NumNF Inner Join Produtos P On NI.CodPro = "
    "P.CodPro "
    "Inner Join DescProd D On P.CodDescPro = D.CodDescPro Where N.Status > 0 And N.DataEmi Between :pDataIni "
    "And "
    ":pDataFin",
    "Select PI.Qtd, PI.PreVenda, PI.Desconto, PI.TotalItem, PI.Cancelado, C.Data, C.CCF, C.COO, P.CodPro, "
    "P.IAT, "
    "P.ProdPropria, P.SitTribut, P.CodUn, D.DescDescPro From PDVPedVendaItens PI Inner Join PDVPedVenda PV "
    "On PI.CodPed "
    "= PV.CodPed Inner Join PDVCupomFiscal C On PV.CodCupom = C.CodCupom Inner Join Produtos P On PI.CodPro "
    "= P.CodPro "
    "Inner Join DescProd D On P.CodDescPro = D.CodDescPro Where C.CodECF = :pCodECF And C.Status <> 'O' And "
    "C.Data "
    "Between :pDataIni And :pDataFin "
    "Union All Select CI.Qtd, CI.PreVenda, CI.Desconto, CI.TotalItem, CI.Cancelado, C.Data, C.CCF, C.COO, "
    "P.CodPro, "
    "P.IAT, P.ProdPropria, P.SitTribut, P.CodUn, D.DescDescPro From PDVCupomFiscalItens CI Inner Join "
    "PDVCupomFiscal C "
    "On CI.CodCupom = C.CodCupom Inner Join Produtos P On CI.CodPro = P.CodPro Inner Join DescProd D On "
    "P.CodDescPro = "
    "D.CodDescPro Where C.CodECF = :pCodECF And C.Status <> 'O' And C.Data Between :pDataIni And :pDataFin "
    "Union All Select PI.Qtd, PI.PreVenda, PI.Desconto, PI.TotalItem, PI.Cancelado, C.Data, C.CCF, C.COO, "
    "P.CodPro, "
    "P.IAT, P.ProdPropria, P.SitTribut, P.CodUn, D.DescDescPro From PDVPreVendaItens PI Inner Join "
    "PDVPreVenda PV On "
    "PI.CodPreVenda = PV.CodPreVenda Inner Join PDVCupomFiscal C On PV.CodCupom = C.CodCupom Inner Join "
    "Produtos P On "
    "PI.CodPro = P.CodPro Inner Join DescProd D On P.CodDescPro = D.CodDescPro Where C.CodECF = :pCodECF And "
    "C.Status "
    "<> 'O' And C.Data Between :pDataIni And :pDataFin",
    "Select COO, GNF, GRG, CDC, DataFin, HoraFin, Tipo From PDVRegistroR06 Where DataFin Between :pDataIni "
    "And "
    ":pDataFin And Serie = :pSerie",
    "Select C.COO, C.CCF, FP.DescFormaPag, CP.Valor, C.Status, CP.Chave From PDVCupomFiscal C Inner Join "
    "PDVCupomFiscalFP CP On C.CodCupom = CP.CodCupom Inner Join PDVFormaPagto FP On CP.CodFormaPag = "
    "FP.CodFormaPag "
    "Where C.CodECF = :pCodECF And C.Data Between :pDataIni And :pDataFin",
    // product table and stock
    "Select P.CodPro, D.DescDescPro As NomeDescricao, U.DesUn As DescUnidade, P.IAT, P.ProdPropria, "
    "P.SitTribut, "
    "P.PreVenda From Produtos P Inner Join DescProd D On P.CodDescPro = D.CodDescPro Inner Join Unidades U "
    "On P.CodUn = "
    "U.CodUn Where P.CodPro > 0 Order By P.CodPro",
    "Select Sum(i.Qtd) as Total from PDVcupomfiscal c, PDVcupomfiscalitens i Where c.codcupom = i.codcupom "
    "And "
    "c.status = 'P' And c.data >= :pData And i.CodPro = :pCodPro",
    "Select Sum(I.qtd) as Total from PDVNFeVenda N, PDVnfevendaitens I Where N.numnf = I.numnf And N.Status "
    "= -1 And "
    "N.dataemi >= :pData And I.CodPro = :pCodPro",
    "Select Sum(I.qtd) as Total from NFVenda N, nfvendaitens I Where N.numnf = I.numnf And N.Status = -1 And "
    "N.dataemi >= :pData And I.CodPro = :pCodPro",
    "Select C.*, a.Data From PDVConfigECF c, PDVAtualizaEstoque a Where c.CodEcf =  a.CodECF",
    "Select P.CodPro, D.DescDescPro, U.DesUn, P.Estoque, P.DataAlt, P.CodPro ChavePro, d.CodDescPro "
    "ChaveDesc From "
    "Produtos P Inner Join DescProd D On P.CodDescPro = D.CodDescPro Inner Join Unidades U On P.CodUn = "
    "U.CodUn Order "
    "By CodPro",
    // payment means and budgets issued
    "Select Data, CodformaPag, DescFormaPag, tipo, Valor from ( Select C.Data, CP.CodFormaPag, "
    "FP.DescFormaPag, '1 "
    "CUPOM FISCAL' Tipo, Sum(CP.Valor) As Valor From PDVCupomFiscalFP CP Inner Join PDVFormaPagto FP On "
    "CP.CodFormaPag = FP.CodFormaPag Inner Join PDVCupomFiscal C On CP.CodCupom = C.CodCupom Where 1 = 1 and "
    "C.Data "
    "Between :pDataIni and :pDataFin Group By C.Data, CP.CodFormaPag, FP.DescFormaPag)",
    "Select NumLaudo, Current_TimeStamp AS DataCorrente  From PDVConfigECF Where NomeComp = :pNomeComp",
    "Select PV.NumDav CodPed, PV.Data, PV.Status, PV.TotalPed, PV.CodCupom, C.COO, C.CCF, CE.TipoECF, "
    "CE.MarcaECF, "
    "CE.ModeloECF, CE.Serie, CE.MFAdicional, PV.Chave, CL.NomeCli, CL.NomeFantCli, CL.CPFCli || CL.CNPJCli "
    "CPFCNPJCli "
    "From PDVPedVenda PV Left Join CupomFiscal C On PV.CodCupom = C.CodCupom Left Join Clientes CL On "
    "PV.CodCliente = "
    "CL.CodCli Left Join PDVConfigECF CE On C.CodEcf = CE.CodECF Where 1 = 1 And C.CodEcf = :pCodECF And "
    "PV.Data >= "
    ":pDataIni And PV.Data <= :pDataFin Order By PV.CodPed",
    "Select PV.NumDav CodPed, PV.Data, PV.Status, PV.TotalPed, PV.CodCupom, PVI.Item, P.CodPro, "
    "D.DescDescPro, PVI.Qtd, "
    "P.CodUn Unidade, PVI.PreVenda, PVI.Desconto, PVI.TotalItem, PVI.TotParcredz, PVI.Cancelado, PVI.Chave "
    "From "
    "PDVPedVenda PV Left Join PDVCupomFiscal C On PV.CodCupom = C.CodCupom Left Join PDVPedVendaItens PVI On "
    "PV.CodPed "
    "= PVI.CodPed Left Join Produtos P On P.CodPro = PVI.CodPro Left Join DescProd D On P.CodDescPro = "
    "D.CodDescPro "
    "Where 1 = 1 And PV.Data >= :pDataIni And PV.Data <= :pDataFin Order By PV.CodPed",
    "Select PV.CodPed, PV.Data, PV.Status, PV.TotalPed, PV.CodCupom, C.COO From PDVPedVenda PV Left Join "
    "PDVCupomFiscal "
    "C On PV.CodCupom = C.CodCupom Left Join PDVConfigECF CE On C.CodEcf = CE.CodECF Where 1 = 1 Order By "
    "PV.CodPed",
    // Anexo IV
    "Select Data, CodFormaPag, DescFormaPag, Valor From (Select C.Data, CP.CodFormaPag, FP.DescFormaPag, "
    "Sum(CP.Valor) "
    "As Valor From PDVCupomFiscalFP CP Inner Join PDVFormaPagto FP On CP.CodFormaPag = FP.CodFormaPag Inner "
    "Join "
    "PDVCupomFiscal C On CP.CodCupom = C.CodCupom Where C.Data Between :pDataIni and :pDataFin Group By "
    "C.Data, "
    "CP.CodFormaPag, FP.DescFormaPag)",
    "Select Min(CF.Hora) Hora, CF.CodEcf, C.Serie, C.MfAdicional, C.TipoEcf, C.MarcaECF, C.ModeloEcf From "
    "PDVCupomFiscal CF Inner Join PDVConfigECF C on CF.CodEcf = C.CodEcf Where CF.Data = Current_Date Group "
    "By "
    "2,3,4,5,6,7",
    // Sintegra
    "Select CL.CnpjCli, CL.IECli, N.DataEmi, CI.UF, N.NumNF, N.Serie, NT.CodFiscal, I.VlrIcms, I.PerIcms, "
    "N.Status, "
    "N.TotalNota, Sum(I.TotalItem) As TotalItem From PDVNFeVenda N Inner Join PDVNFeVendaItens I On N.NumNF "
    "= I.NumNF "
    "Inner Join Clientes CL On N.CodCli = CL.CodCli Left Join Cidades CI On CL.CodCidade = CI.CodCidade "
    "Inner Join "
    "NatOper NT On I.CodNat = NT.CodNat Inner Join Produtos P On I.CodPro = P.CodPro Where N.DataEmi Between "
    ":pDataIni "
    "And :pDataFin And (N.Status = -1 Or N.Status = 2) Group By CL.CnpjCli, CL.IECli, N.DataEmi, CI.UF, "
    "N.NumNF, "
    "N.Serie, NT.CodFiscal, I.VlrIcms, I.PerIcms, N.Status, N.TotalNota",
    "Select CL.CNPJCLI, N.Serie, N.NumNF, NT.CodFiscal, P.Origem || P.Tributacao As CST, P.MVA, P.PerIpi, "
    "I.CodPro, "
    "I.Qtd, I.TotalItem, I.PerIcms From PDVNFeVenda N Inner Join PDVNFeVendaItens I On N.NumNF = I.NumNF "
    "Inner Join "
    "Clientes CL On N.CodCli = CL.CodCli Inner Join NatOper NT On I.CodNat = NT.CodNat Inner Join Produtos P "
    "On "
    "I.CodPro = P.CodPro Where N.Status = -1 And N.DataEmi Between :pDataIni And :pDataFin Order By N.NumNF",
    "Select R.CodECF, R.Data, R.COO, R.GrandeTotal, R.CRO, CI.Item, CI.CodPro, CI.Qtd, CI.PreVenda, "
    "CI.Desconto, "
    "CI.TotalItem, CI.PercICMS, CI.TotParcRedZ From PDVReducaoZ R Inner Join PDVCupomFiscal C On C.CodECF = "
    "R.CodECF "
    "And C.Data = R.Data Inner Join PDVCupomFiscalItens CI On CI.CodCupom = C.CodCupom Where R.Data Between "
    ":pDataIni "
    "And :pDataFin",
    "Select P.CodPro, P.CodFiscal, D.DescDescPro, U.CodUn, P.PerIpi, P.PerIcms, P.BaseICMSRed From Produtos "
    "P Inner "
    "Join DescProd D On P.CodDescPro = D.CodDescPro Inner Join Unidades U On P.CodUn = U.CodUn",
    "Select N.DataEmi, N.Serie, N.Subserie, Sum(N.TotalNota) as TotalNota, Sum(N.BaseICMS) BaseICMS, "
    "Sum(N.VlrICMS) as "
    "VlrICMS From NfVenda N Where N.DataEmi >= :pDataIni and N.DataEmi <= :pDataFin And N.Status = -1 Group "
    "by "
    "N.DataEmi, N.Serie, N.Subserie",
    "Select Max(NumNf) as Ultima, Min(NumNF) as Primeira From NfVenda Where DataEmi >= :pDataIni and DataEmi "
    "<= "
    ":pDataFin And Status = -1 ",
    "Select Serie, NumLaudo From PDVConfigECF Where NomeComp = :pNomeComp",
    // SPED Fiscal
    "Select NumLaudo From PDVConfigECF Where NomeComp = :pNomeComp",
    "Select C.NomeContador, C.CpfContador, C.CrcContador, C.CnpjContador, C.EndContador, C.NumEndContador, "
    "C.ComplEndContador, C.BairroContador, C.TelContador, C.FaxContador, C.EmailContador, C.CepContador, "
    "CI.CodMun "
    "From PDVConfig C Left Join Cidades CI on C.CodMunContador = CI.CodCidade",
    "Select Distinct CodCli, NomeCli, CnpjCli, CpfCli, IECli, EndCli, NumEndCli, BairroCli, ComplEndCli, "
    "CodMun From ( "
    "Select Distinct C.CodCli, C.NomeCli, C.CnpjCli, C.CpfCli, C.IECli, C.EndCli, C.NumEndCli, C.BairroCli, "
    "C.ComplEndCli, CI.CodMun From Clientes C Inner Join PDVNFeVenda N  On (C.CodCli = N.CodCli and "
    "N.DataEmi >= "
    ":pDataIni and N.DataEmi <= :pDataFin) Left Join Cidades CI On C.CodCidade = CI.CodCidade)",
    "Select Distinct U.CodUn, U.DesUn From Unidades U Inner Join Produtos P On P.CodUn = U.CodUn Where "
    "P.CodPro In "
    "(Select PI.CodPro From PDVPedVendaItens PI Inner Join PDVPedVenda PV On PI.CodPed = PV.CodPed Inner "
    "Join "
    "PDVCupomFiscal CF On PV.CodCupom = CF.CodCupom Where CF.Data Between :pDataIni And :pDataFin Union "
    "Select "
    "NI.CodPro From NFVendaItens NI Inner Join NFVenda N On NI.NumNF = N.NumNF Where N.DataEmi Between "
    ":pDataIni And "
    ":pDataFin Union Select CodPro From Produtos Where Estoque > 0)",
    "Select a.operacao, 0 as Ind_Emit, a.codcli Cod_Part, 55 modelo, a.status Cod_Sit, a.serie Ser, a.numnf "
    "Num_Doc, "
    "a.chavenfe Chv_NFe, a.dataemi Dt_Doc, a.datasaida Dt_E_S, a.totalnota Vl_Doc,  a.desconto Vl_Desc, "
    "a.totalitens "
    "Vl_Merc, Case when a.freteporconta = 0 then 'N' else 'S' end FreteInc, a.vlrfrete Vl_Frt, a.vlrseguro "
    "Vl_Seg, "
    "a.outrasdesp Vl_out_da, a.baseicms vl_bc_icms, a.vlricms Vl_ICMS, a.baseicmssub Vl_bc_icms_st, "
    "a.vlricmssub "
    "Vl_icms_st, a.vlripi vl_ipi, 0 TipoNF from (select * from PDVnfevenda  where (status = -1 or  Status =  "
    "2 or "
    "Status = 1) and dataemi >= :pDataIni and dataemi <= :pDataFin and chavenfe is not null order by numnf) "
    "a ",
    "Select a.cst CST_ICMS, b.codfiscal CFOP, a.pericms Aliq_ICMS, Sum(a.totalitem) Vl_OPR, Sum(case when "
    "a.pericms > 0 "
    "then a.baseicms else 0 end) Vl_BC_ICMS, Sum(a.baseicms * a.pericms / 100) Vl_ICMS, Sum(a.basesubtrib) "
    "Vl_Bc_ICMS_ST, Sum(a.VlrSubTrib) Vl_ICMS_ST, Sum(a.vlripi) Vl_IPI from PDVnfevendaitens a, natoper b, "
    "produtos p, "
    "PDVnfeVenda v where a.codnat = b.codnat and a.codpro = p.codpro and a.NumNF = v.NumNF and a.NumNF = "
    ":pNumNF group "
    "by a.cst, b.codfiscal, a.pericms",
    "Select N.*, C.CPFCli, C.CNPJCli From NFVenda N Inner Join Clientes C On N.CodCli = C.CodCli Where "
    "N.DataEmi >= "
    ":pDataIni And N.DataEmi <= :pDataFin And N.Status = -1 Order By NumNF ",
    "Select NI.*,  P.CodUn From NFVendaItens NI Inner Join Produtos P On NI.CodPro = P.CodPro Inner Join "
    "NFVenda N on "
    "NI.NumNF = N.NumNF Where N.NumNF = :pNumNF",
    "Select Sum(TotalItem) as TotalItem, Sum(TotalItem ) as TotalBC, Sum(VlrICMS) as TotalICMS, 0, NI.cst, "
    "NI.PerICMS "
    "AliqICMS, N.CodFiscal From NfVendaItens NI Inner Join NatOper N On NI.CodCfop = N.CodNat Where NI.NumNF "
    "= :pNumNF "
    "Group By NI.CST, AliqICMS, N.CodFiscal",
    "Select Distinct C.CodECF, C.ModeloECF, C.Serie From PDVConfigECF C Inner Join PDVReducaoZ R On C.CodEcf "
    "= "
    "R.CodECF Where R.Data >= :pDataIni and R.Data <= :pDataFin",
    "Select CodReducao, DataMovimento Data, CRO, CRZ, COO, GrandeTotal, VlrTotal From Reducaoz Where CodEcf "
    "= :pCodECF "
    "and DataMovimento Between :pDataIni and :pDataFin and VlrTotal > 0",
    "Select Sum(RI.Valor) From ReducaoZItens RI Inner Join ReducaoZ R On RI.CodReducao = R.CodReducao Where "
    "RI.CodReducao = :pCodReducao",
    "Select Sum(PI.TotalItem) as Valor From CupomFiscalItens PI   Inner Join CupomFiscal C On PI.CodCupom = "
    "C.CodCupom "
    " Where C.Data = :pData and PI.totparcredz = :pTotParCredz and C.CodECF = :pECF ",
    "Select C.CodCupom, C.Total, CL.CPFCli, CL.CNPJCli, CL.NomeCli From PDVCupomFiscal C Inner Join Clientes "
    "CL On "
    "C.CodCliente = CL.CodCli Where C.Status = 'P' And C.CodECF = :pCodECF And C.Data = :pData",
    "Select Sum(PI.TotalItem) as Valor From CupomFiscalItens PI   Inner Join CupomFiscal C On PI.CodCupom = "
    "C.CodCupom "
    " Where C.CodCupom  = :pCodCupom ",
    "Select PI.CodPro, PI.Qtd, PI.TotalItem, PI.CodSitTrib, PI.PerICMS, U.CodUn From PDVCupomFiscalItens PI "
    "Inner Join "
    "Produtos P On PI.CodPro = P.CodPro Inner Join PDVCupomFiscal CF On PI.CodCupom = CF.CodCupom Inner Join "
    "Unidades "
    "U On P.CodUn = U.CodUn Where CF.CodCupom = :pCodCupom  ",
    "Select Sum(PI.TotalItem) As TotalItem From CupomFiscalItens PI  Join CupomFiscal C On PI.CodCupom = "
    "C.CodCupom "
    "Where C.Data = :pData And C.CodEcf = :pCodEcf ",
    "Select Sum((PI.TotalItem - PI.Desconto) * PI.PercICMS/100) As VlrICMS From PDVPedVendaItens PI Inner "
    "Join "
    "PDVPedVenda PV On PI.CodPed = PV.CodPed Inner Join PDVCupomFiscal CF On PV.CodCupom = CF.CodCupom Inner "
    "Join "
    "PDVReducaoZ RZ on CF.CodECF = RZ.CodECF and PV.Data = RZ.Data Where PV.Data >= :pDataIni And PV.Data <= "
    ":pDataFin And CF.Status = 'P' ",
    "Select Sum(NFI.VlrIcms) as VlrICMS From NfVenda NF, NfVendaItens NFI Where NF.NumNf = NFI.NumNf and "
    "Status = -1 "
    "And DataEmi >= :pDataIni And DataEmi <= :pDataFin",
    "Select Sum(NFI.VlrIcms) as VlrICMS From PDVNfeVenda NF, PDVNfeVendaItens NFI Where NF.NumNf = NFI.NumNf "
    "and "
    "Status = -1 And DataEmi >= :pDataIni And DataEmi <= :pDataFin",
    "Select Sum(Estoque*PreVenda) As VlrEstoque From Produtos Where Estoque > 0",
    "Select P.CodPro, P.CodUn, P.Estoque, P.PreVenda From Produtos P Where Estoque > 0",
    // identification report and configuration tool
    "Select Serie From PDVConfigECF",
    "SELECT * FROM PDVCONFIG",
    "SELECT * FROM PDVCONFIGECF WHERE NOMECOMP = :NOMECOMP",
    "Select CodCidade, DescCidade, UF From Cidades Where DescCidade Like :pDescCidade Order by DescCidade",
};

// Parameters are bound as nulls: what matters here is that the statement is accepted.
Params nullsFor(const QString& sql) {
    Params params;
    for (const QString& name : toPositional(sql).names)
        params.insert(name, QVariant());
    return params;
}

} // namespace

TEST(SchemaStatements, EveryStatementOfTheProgramsFindsItsTablesAndColumns) {
    TestDatabase db(TestDatabase::Content::DemoStore);
    // one transaction, never committed: a refused statement leaves it usable
    Transaction transaction = db.connection().transaction();
    for (const char* text : statements) {
        const QString sql = QString::fromUtf8(text);
        try {
            if (sql.startsWith("select", Qt::CaseInsensitive))
                transaction.select(sql, nullsFor(sql));
            else
                transaction.execute(sql, nullsFor(sql));
        } catch (const DatabaseError& error) {
            // a null where a value is required is the statement's data, not its shape
            if (!error.message().contains("validation error"))
                ADD_FAILURE() << sql.toStdString() << "\n" << error.message().toStdString();
        }
    }
}
