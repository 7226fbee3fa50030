/*
 * Registers a workstation in two places that must agree: a PDVConfigECF row and the XML file in
 * the program folder. The printer is read first, then the row and any new signing keys go into one
 * transaction, and the file is written after the commit. The same CodECF, grand total text and
 * serial feed both places.
 */
#include "ecf/EstacaoDemo.h"

#include "database/Connection.h"
#include "ecf/EcfXml.h"
#include "platform/Money.h"
#include "platform/fiscalprinter/FiscalPrinter.h"
#include "platform/signing/EadSigner.h"
#include "shell/Scrambling.h"

#include <QDir>

namespace mirovex {

// Each call inserts a new row and saves the XML with that row's code; an existing row for the same
// computer is not looked for.
int EstacaoDemo::prepara(db::Connection& connection, FiscalPrinter& impressora, const QString& pastaPrograma,
                         const QString& nomeComputador)
{
    // Scrambled once and kept, so the row and the XML carry the same text. These printer readings
    // come before the transaction opens, so a printer error leaves the database untouched.
    const QString grandeTotal = Cifra(money::format(impressora.GrandeTotal()));
    const QString serie = impressora.NumSerie();
    const QDateTime dataHoraSB = impressora.DataHoraSB();

    db::Transaction transacao = connection.transaction();
    // With no rows Max gives null, which toInt turns into 0, so the first code is 1; with a
    // highest code of 7 the new one is 8.
    const int codECF = transacao.scalar(QStringLiteral("Select Max(CodECF) as Ultimo From PDVConfigECF")).toInt() + 1;
    transacao.execute(
        QStringLiteral("Insert Into PDVConfigECF (CodECF, NomeComp, MarcaECF, ModeloECF, TipoECF, Serie, CodNacional, "
                       "MFAdicional, VersaoSB, DataSB, HoraSB, GrandeTotal, NumLaudo, DescontoISS, ImpMatr, CodMD5) "
                       "Values (:pCodECF, :pNomeComp, :pMarcaECF, :pModeloECF, :pTipoECF, :pSerie, :pCodNacional, "
                       "'', :pVersaoSB, :pDataSB, :pHoraSB, :pGrandeTotal, :pNumLaudo, 'N', 'N', '')"),
        {{QStringLiteral("pCodECF"), codECF},
         {QStringLiteral("pNomeComp"), Cifra(nomeComputador)},
         {QStringLiteral("pMarcaECF"), Cifra(marcaDoModelo(impressora.Configuracao().Modelo))},
         {QStringLiteral("pModeloECF"), Cifra(impressora.ModeloStr().left(15))},
         {QStringLiteral("pTipoECF"), Cifra(QStringLiteral("ECF-IF"))},
         {QStringLiteral("pSerie"), Cifra(serie)},
         {QStringLiteral("pCodNacional"), Cifra(QStringLiteral("000000"))},
         {QStringLiteral("pVersaoSB"), impressora.NumVersao().left(10)},
         {QStringLiteral("pDataSB"), dataHoraSB},
         {QStringLiteral("pHoraSB"), dataHoraSB},
         {QStringLiteral("pGrandeTotal"), grandeTotal},
         {QStringLiteral("pNumLaudo"), Cifra(QStringLiteral("MVX0012026"))}});
    const db::Record chaves = transacao.select(QStringLiteral("Select ChavePublica From PDVConfig")).first();
    // Existing keys are kept, since files signed with the old private key would not verify against
    // a new public one.
    if (chaves.text(QStringLiteral("ChavePublica")).isEmpty()) {
        const signing::KeyPair par = signing::generateKeyPair();
        transacao.execute(QStringLiteral("Update PDVConfig Set ChavePublica = :pPublica, ChavePrivada = :pPrivada"),
                          {{QStringLiteral("pPublica"), par.publicKey}, {QStringLiteral("pPrivada"), par.privateKey}});
    }
    // Committed before the file is saved, so the XML cannot name a row that was rolled back.
    transacao.commit();

    EcfXmlRow linha;
    linha.CODECF = codECF;
    linha.NOMECOMP = Cifra(nomeComputador);
    linha.GRANDETOTAL = grandeTotal;
    linha.SERIE = Cifra(serie);
    EcfXml::save(QDir(pastaPrograma).filePath(EcfXml::fileName()), linha);
    return codECF;
}

} // namespace mirovex
