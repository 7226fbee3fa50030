#pragma once

#include "fiscalfiles/CuponsContados.h"

#include <QString>

namespace mirovex::fiscalfiles {

// The statements the SPED Fiscal file is read with, forward only and in the order of
// its registers. The statements of the period take :pDataIni and :pDataFin; the others
// say what they take.
namespace consultasSped {

inline const QString Loja =
    QStringLiteral("Select C.Empresa, C.CNPJ, C.IE, C.CEP, C.Endereco, C.NumEnd, C.ComplEnd, C.Bairro, "
                   "C.Telefone, C.Email, CI.UF, CI.CodMun From PDVConfig C "
                   "Left Join Cidades CI On CI.CodCidade = C.CodCidade");

inline const QString Contador =
    QStringLiteral("Select C.NomeContador, C.CPFContador, C.CRCContador, C.CNPJContador, "
                   "C.EndContador, C.NumEndContador, C.ComplEndContador, C.BairroContador, "
                   "C.TelContador, C.FaxContador, C.EmailContador, C.CEPContador, CI.CodMun "
                   "From PDVConfig C Left Join Cidades CI On C.CodMunContador = CI.CodCidade");

// The products the file speaks of: sold on the counted coupons, on the consumer
// invoices of the period, or in stock (the inventory). Alias S, column CodPro.
inline const QString ProdutosDoArquivo =
    QStringLiteral("(Select I.CodPro") + ItensContados +
    QStringLiteral("Union Select NI.CodPro From NFVendaItens NI "
                   "Join NFVenda N On N.NumNF = NI.NumNF "
                   "Where N.DataEmi Between :pDataIni And :pDataFin And N.Status = -1 "
                   "Union Select CodPro From Produtos Where Estoque > 0) S");

// The NF-e of the period that go to C100.
inline const QString NotasEletronicas =
    QStringLiteral(" From PDVNFeVenda N Where N.Status In (-1, 1, 2) And N.DataEmi Between :pDataIni And "
                   ":pDataFin And N.ChaveNFe Is Not Null ");

// 0150: the clients of the NF-e not cancelled.
inline const QString Participantes =
    QStringLiteral("Select C.CodCli, C.NomeCli, C.CNPJCli, C.CPFCli, C.IECli, C.EndCli, C.NumEndCli, "
                   "C.ComplEndCli, C.BairroCli, CI.CodMun From Clientes C "
                   "Left Join Cidades CI On CI.CodCidade = C.CodCidade "
                   "Where C.CodCli In (Select N.CodCli") +
    NotasEletronicas + QStringLiteral("And N.Status <> 2) Order By C.CodCli");

// 0190 and 0200.
inline const QString Unidades =
    QStringLiteral("Select Distinct P.CodUn, U.DesUn From Produtos P Join ") + ProdutosDoArquivo +
    QStringLiteral(" On S.CodPro = P.CodPro Left Join Unidades U On U.CodUn = P.CodUn "
                   "Order By P.CodUn");
inline const QString Produtos =
    QStringLiteral("Select P.CodPro, D.DescDescPro, P.CodUn, P.CodFiscal, P.PerICMS From Produtos P Join ") +
    ProdutosDoArquivo +
    QStringLiteral(" On S.CodPro = P.CodPro Left Join DescProd D On D.CodDescPro = P.CodDescPro "
                   "Order By P.CodPro");

// C100, and the C190 of one of them (:pNumNF).
inline const QString Notas =
    QStringLiteral("Select N.NumNF, N.CodCli, N.Serie, N.ChaveNFe, N.DataEmi, N.DataSaida, N.Status, "
                   "N.TotalNota, N.Desconto, N.TotalItens, N.FretePorConta, N.VlrFrete, N.VlrSeguro, "
                   "N.OutrasDesp, N.BaseICMS, N.VlrICMS, N.BaseICMSSub, N.VlrICMSSub, N.VlrIPI") +
    NotasEletronicas + QStringLiteral("Order By N.NumNF");
inline const QString GruposDaNota =
    QStringLiteral("Select I.CST, NT.CodFiscal, I.PerICMS, Sum(I.TotalItem) VlOpr, Sum(I.BaseICMS) VlBc, "
                   "Sum(I.BaseICMS * I.PerICMS / 100) VlIcms, Sum(I.VlrIPI) VlIpi From PDVNFeVendaItens I "
                   "Left Join NatOper NT On NT.CodNat = I.CodNat Where I.NumNF = :pNumNF "
                   "Group By I.CST, NT.CodFiscal, I.PerICMS Order By 1, 2, 3");

// C350, and the C370 and C390 of one of them (:pNumNF).
inline const QString NotasModelo2 =
    QStringLiteral("Select N.NumNF, N.Serie, N.SubSerie, N.DataEmi, N.TotalItens, N.TotalNota, N.Desconto, "
                   "C.CPFCli, C.CNPJCli From NFVenda N Left Join Clientes C On N.CodCli = C.CodCli "
                   "Where N.DataEmi Between :pDataIni And :pDataFin And N.Status = -1 Order By N.NumNF");
inline const QString ItensModelo2 =
    QStringLiteral("Select NI.CodPro, NI.Qtd, NI.TotalItem, P.CodUn From NFVendaItens NI "
                   "Left Join Produtos P On NI.CodPro = P.CodPro Where NI.NumNF = :pNumNF "
                   "Order By NI.CodPro");
inline const QString GruposModelo2 =
    QStringLiteral("Select NI.CST, N.CodFiscal, NI.PerICMS, Sum(NI.TotalItem) TotalItem, "
                   "Sum(NI.VlrICMS) TotalICMS From NFVendaItens NI "
                   "Left Join NatOper N On NI.CodCfop = N.CodNat Where NI.NumNF = :pNumNF "
                   "Group By NI.CST, N.CodFiscal, NI.PerICMS Order By 1, 2, 3");

// C400: the printers with sales in the period; their C405 (:pCodECF), and the C420
// of a Z (:pCodReducao).
inline const QString Ecfs = QStringLiteral(
    "Select Distinct E.CodECF, E.ModeloECF, E.Serie From PDVConfigECF E "
    "Join PDVReducaoZ R On R.CodECF = E.CodECF "
    "Where Coalesce(R.DataMovimento, R.Data) Between :pDataIni And :pDataFin And R.VlrTotal > 0 "
    "Order By E.CodECF");
inline const QString Reducoes =
    QStringLiteral("Select CodReducao, CodECF, Coalesce(DataMovimento, Data) Dia, CRO, CRZ, "
                   "COO, GrandeTotal From PDVReducaoZ Where CodECF = :pCodECF "
                   "And Coalesce(DataMovimento, Data) Between :pDataIni And :pDataFin "
                   "And VlrTotal > 0 Order By 3, CRZ");
inline const QString TotalizadoresDaReducao =
    QStringLiteral("Select TotParcRedZ, Valor From PDVReducaoZItens "
                   "Where CodReducao = :pCodReducao And Valor > 0 Order By TotParcRedZ");

// C460 and C470: the closed and cancelled coupons of a printer's day (the parameters
// of doDia) in COO order, each with its sold items in their order (none for a coupon
// without them). Totalizador is the tax situation the item went to the printer with.
inline const QString CuponsDoDia =
    QStringLiteral("Select C.CodCupom, C.COO, C.Status, C.Desconto, C.Acrescimo, C.CPFCNPJ, C.NomeCliente, "
                   "CL.CPFCli, CL.CNPJCli, CL.NomeCli, I.Item, I.CodPro, I.CodSitTrib, I.PercICMS, "
                   "Coalesce(I.TotParcRedZ, P.SitTribut) Totalizador, P.CodUn, I.Qtd, I.TotalItem "
                   "From PDVCupomFiscal C Left Join PDVCupomFiscalItens I On I.CodCupom = C.CodCupom "
                   "And Coalesce(I.Cancelado, 'N') <> 'S' "
                   "Left Join Clientes CL On CL.CodCli = C.CodCliente "
                   "Left Join Produtos P On P.CodPro = I.CodPro "
                   "Where C.Status In ('P', 'C')") +
    DoDiaDoEcf + QStringLiteral("Order By C.COO, C.CodCupom, I.Item");

// H010: the products in stock (no parameters).
inline const QString Estoque =
    QStringLiteral("Select P.CodPro, P.CodUn, P.Estoque, P.PreVenda From Produtos P "
                   "Where P.Estoque > 0 Order By P.CodPro");

} // namespace consultasSped

} // namespace mirovex::fiscalfiles
