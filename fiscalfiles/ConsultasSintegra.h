#pragma once

#include "fiscalfiles/CuponsContados.h"

#include <QString>

namespace mirovex::fiscalfiles {

// The statements the Sintegra file is read with, forward only and in the order of its
// records. All take :pDataIni and :pDataFin; the statements of a day's block
// (DoDia...) also take the parametrosDoDia of a row of DiasEcf.
namespace consultasSintegra {

inline const QString Informante =
    QStringLiteral("Select C.CNPJ, C.IE, C.Empresa, C.Endereco, C.NumEnd, C.ComplEnd, C.Bairro, C.CEP, "
                   "C.Responsavel, C.Telefone, CI.DescCidade, CI.UF From PDVConfig C "
                   "Left Join Cidades CI On CI.CodCidade = C.CodCidade");

// Record 50: the NF-e grouped by client, date, number, CFOP and rate; ItensNota is
// the invoice's item total, over which its total is shared.
inline const QString Notas = QStringLiteral(
    "Select N.DataEmi, N.NumNF, N.Serie, N.Status, N.TotalNota, CL.CNPJCli, CL.IECli, CI.UF, "
    "NT.CodFiscal, I.PerICMS, Sum(I.VlrICMS) VlrICMS, Sum(I.TotalItem) TotalItens, "
    "(Select Sum(T.TotalItem) From PDVNFeVendaItens T Where T.NumNF = N.NumNF) ItensNota "
    "From PDVNFeVenda N Join PDVNFeVendaItens I On I.NumNF = N.NumNF "
    "Left Join Clientes CL On CL.CodCli = N.CodCli "
    "Left Join Cidades CI On CI.CodCidade = CL.CodCidade "
    "Left Join NatOper NT On NT.CodNat = I.CodNat "
    "Where N.DataEmi Between :pDataIni And :pDataFin And N.Status In (-1, 2) "
    "Group By N.DataEmi, N.NumNF, N.Serie, N.Status, N.TotalNota, CL.CNPJCli, CL.IECli, CI.UF, "
    "NT.CodFiscal, I.PerICMS "
    "Order By N.DataEmi, N.NumNF, NT.CodFiscal, I.PerICMS");

// The clients of records 50 and 54, for checking their CNPJ or CPF.
inline const QString ClientesDasNotas = QStringLiteral(
    "Select Distinct CL.CodCli, CL.NomeCli, CL.CNPJCli, CL.CPFCli From PDVNFeVenda N "
    "Join Clientes CL On CL.CodCli = N.CodCli "
    "Where N.DataEmi Between :pDataIni And :pDataFin And N.Status In (-1, 2) Order By CL.CodCli");

// Record 54: the items of the NF-e.
inline const QString ItensNotas = QStringLiteral(
    "Select N.NumNF, N.Serie, CL.CNPJCli, NT.CodFiscal, P.Origem, P.Tributacao, P.MVA, P.PerIPI, "
    "I.CodPro, I.Qtd, I.TotalItem, I.PerICMS "
    "From PDVNFeVenda N Join PDVNFeVendaItens I On I.NumNF = N.NumNF "
    "Join Produtos P On P.CodPro = I.CodPro "
    "Left Join Clientes CL On CL.CodCli = N.CodCli "
    "Left Join NatOper NT On NT.CodNat = I.CodNat "
    "Where N.DataEmi Between :pDataIni And :pDataFin And N.Status = -1 "
    "Order By N.DataEmi, N.NumNF, I.CodPro");

// Record 60M: the Z reductions with sales of the period, in date order, with the
// first and last COO of the day's closed coupons; their totalizers make the 60A.
inline const QString DiasEcf =
    QStringLiteral("Select R.CodReducao, R.CodECF, Coalesce(R.DataMovimento, R.Data) Dia, "
                   "Min(C.COO) PrimeiroCOO, Max(C.COO) UltimoCOO, R.CRZ, R.CRO, R.GrandeTotal, "
                   "R.Serie SerieZ, E.Serie From PDVReducaoZ R "
                   "Left Join PDVCupomFiscal C On C.CodECF = R.CodECF And C.Status = 'P' "
                   "And C.Data >= Coalesce(R.DataMovimento, R.Data) "
                   "And C.Data < DateAdd(1 Day To Coalesce(R.DataMovimento, R.Data)) "
                   "Left Join PDVConfigECF E On E.CodECF = R.CodECF "
                   "Where Coalesce(R.DataMovimento, R.Data) Between :pDataIni And :pDataFin "
                   "And R.VlrTotal > 0 "
                   "Group By R.CodReducao, R.CodECF, Coalesce(R.DataMovimento, R.Data), R.CRZ, R.CRO, "
                   "R.GrandeTotal, R.Serie, E.Serie Order By 3, 2, R.CRZ");

// Records 60D and 60I of a day.
// The sales of each product under each rate: of a day (60D) or of the period (60R).
inline const QString PorProduto =
    QStringLiteral("Select I.CodPro, I.PercICMS, Max(I.TotParcRedZ) TotParcRedZ, "
                   "Sum(I.Qtd) Qtd, Sum(I.TotalItem) Total, "
                   "Sum(I.Qtd * I.PreVenda) Base") +
    ItensContados;
inline const QString DoDiaPorProduto =
    PorProduto + DoDiaDoEcf + QStringLiteral("Group By 1, 2 Order By 1, 2");
inline const QString DoDiaItens =
    QStringLiteral("Select C.COO, I.Item, I.CodPro, I.Qtd, I.PreVenda, I.TotalItem, I.TotParcRedZ, "
                   "I.PercICMS") +
    ItensContados + DoDiaDoEcf + QStringLiteral("Order By C.COO, I.Item");
inline const QString ResumoMensal = PorProduto + QStringLiteral("Group By 1, 2 Order By 1, 2");

// Record 61: the consumer invoices (modelo 2) by day, and their first and last numbers.
inline const QString FaixaModelo2 =
    QStringLiteral("Select Max(NumNF) As Ultima, Min(NumNF) As Primeira "
                   "From NFVenda Where DataEmi >= :pDataIni And DataEmi <= :pDataFin And Status = -1");
inline const QString NotasModelo2 =
    QStringLiteral("Select N.DataEmi, Sum(N.TotalNota) As TotalNota, Sum(N.BaseICMS) As BaseICMS, "
                   "Sum(N.VlrICMS) As VlrICMS From NFVenda N "
                   "Where N.DataEmi >= :pDataIni And N.DataEmi <= :pDataFin And N.Status = -1 "
                   "Group By N.DataEmi Order By N.DataEmi");

// Record 75: every product of the coupons and of the NF-e.
inline const QString Produtos =
    QStringLiteral(
        "Select P.CodPro, P.CodFiscal, D.DescDescPro, P.CodUn, P.PerICMS, P.PerIPI, P.BaseICMSRed, "
        "P.MVA, P.PreVenda From Produtos P Left Join DescProd D On D.CodDescPro = P.CodDescPro "
        "Join (Select I.CodPro") +
    ItensContados +
    QStringLiteral("Union Select I.CodPro From PDVNFeVendaItens I Join PDVNFeVenda N On N.NumNF = I.NumNF "
                   "Where N.DataEmi Between :pDataIni And :pDataFin And N.Status = -1) S "
                   "On S.CodPro = P.CodPro Order By P.CodPro");

} // namespace consultasSintegra

} // namespace mirovex::fiscalfiles
