/*
 * Builds everything a sale needs in a fixed order: configuration and database, user, printer row,
 * printer, sale and, when the store uses it, TEF. The parts find one another through a shared
 * context that points at this object's own members. Before the constructor returns, it settles
 * whatever an earlier run left pending, and any failure is thrown with a text for the operator.
 * Later only the clocks change, the program's and the virtual printer's together.
 */
#include "EstacaoDeVenda.h"

#include "database/Connection.h"
#include "database/LoginUsuarios.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/AssinaturaEAD.h"
#include "platform/Error.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "shell/PasswordHash.h"
#include "shell/Scrambling.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace mirovex {

// The steps depend on one another: the configuration needs the connection, the printer needs the
// brand read by identificaEstacao, and the sale needs the printer's routines. The user comes
// before the printer, so a wrong password stops the start before any device is touched.
EstacaoDeVenda::EstacaoDeVenda(const QString& pasta, const QString& usuario, const QString& senha)
    : pasta_(pasta) {
    const QString ini = QDir(pasta).filePath(QStringLiteral("MirovexPDV.ini"));
    if (!QFile::exists(ini))
        throw Error(QStringLiteral("Arquivo %1 não encontrado!").arg(ini));
    // These are plain pointers to members, valid only while this object lives. The configuration
    // is linked here but has nothing to read until it is opened below.
    contexto_.services = {&mensagens_, &relogio_, &pasta_};
    contexto_.session = &sessao_;
    contexto_.configuration = &configuracao_;
    conexao_ = db::Connection::open(db::ConnectionSettings::fromIni(ini));
    contexto_.connection = conexao_.get();
    configuracao_.open(*conexao_);
    if (!configuracao_.hasRow())
        throw Error(QStringLiteral("Erro na tabela de configuração do sistema! Contacte suporte!"));
    sessao_.UsaTEF = configuracao_.text(QStringLiteral("TEF")) == QLatin1String("S");
    identificaUsuario(usuario, senha);
    identificaEstacao();
    ligaImpressora();
    // The sale gets a function instead of values, so each field is read from the configuration at
    // the moment it is asked for.
    venda_ = std::make_unique<VendaCupom>(
        contexto_, *rotinas_, [this](const QString& campo) { return configuracao_.value(campo); });
    // The TEF and the sale refer to each other: the TEF is built over the sale, which is then
    // given a plain pointer back. This object owns both.
    if (sessao_.UsaTEF) {
        tef_ = std::make_unique<TEFDoCupom>(contexto_, *rotinas_, *venda_, semTela_,
                                            tef::ConfiguracaoTEF::le(pasta_.programFolder()));
        venda_->defineTEF(tef_.get());
        // a card transaction an earlier run left waiting is settled first
        tef_->inicializa();
    }
    // the step an earlier run left half done is finished or undone, then a coupon left
    // open is cancelled, as the coupon window does
    venda_->reconciliaDiario();
    if (rotinas_->CupomAberto()) {
        mensagens_.information(QStringLiteral("Existe um cupom aberto que será cancelado!"));
        venda_->cancelaUltimoCupom();
    }
    // Compared after the recovery above, so the check sees the printer in the state from which the
    // next sale starts.
    if (!rotinas_->ConfereGrandeTotal())
        throw Error(QStringLiteral("Impressora fiscal não confere com a configuração desta estação!"));
}

// The body runs while all members still exist, so the printer is deactivated before the routines
// and the sale built on it go away. The members are then destroyed in reverse order of
// declaration, TEF first and printer later, so that order in the class must be kept.
EstacaoDeVenda::~EstacaoDeVenda() {
    if (impressora_ && impressora_->Ativo())
        impressora_->Desativar();
}

void EstacaoDeVenda::SemTela::espera(int milissegundos) {
    QThread::msleep(milissegundos);
}

// Moves both clocks or neither. Any other kind of printer is refused before anything changes.
void EstacaoDeVenda::acertaDia(const QDateTime& momento) {
    auto* virtual_ = dynamic_cast<VirtualFiscalPrinter*>(impressora_.get());
    if (!virtual_)
        throw Error(QStringLiteral("A data só pode ser mudada na impressora fiscal virtual (treinamento)!"));
    const QDateTime antes = relogio_.now();
    // the printer's clock runs from the program's: the program's first
    relogio_.acerta(momento);
    try {
        virtual_->acertaRelogio(momento);
    } catch (const std::exception&) {
        // Puts the program's clock back to the reading taken before, then passes on the printer's
        // own error so the operator sees its reason.
        relogio_.acerta(antes);
        throw;
    }
}

// The user's password is checked as the login does; an account that has none yet
// takes this one, as the login's first password.
void EstacaoDeVenda::identificaUsuario(const QString& usuario, const QString& senha) {
    LoginUsuarios usuarios(*conexao_);
    // The name is looked up in capitals, so the operator may type it in any case; the message
    // below still shows it as typed.
    const std::optional<UsuarioLogin> encontrado = usuarios.busca(usuario.toUpper());
    if (!encontrado)
        throw Error(QStringLiteral("Usuário %1 não cadastrado!").arg(usuario));
    // It is the stored password, not the typed one, that is compared with the marker of an account
    // without a password.
    if (encontrado->Senha == PasswordHash::NovaSenha) {
        if (senha.size() < PasswordHash::MinimumLength)
            throw Error(QStringLiteral("Senha deve ter no mínimo 4 caracteres!"));
        usuarios.gravaSenha(encontrado->Usuario, senha);
        mensagens_.information(QStringLiteral("Senha do usuário %1 definida.").arg(encontrado->Usuario));
    } else if (!PasswordHash::matches(senha, encontrado->Senha)) {
        throw Error(QStringLiteral("Login recusado! Senha inválida!"));
    }
    // Filled only after the password is accepted, so a refused login leaves no user in the
    // session.
    sessao_.UsuarioLogado = encontrado->Usuario;
    sessao_.CodUsuarioLogado = encontrado->CodUsuario;
    sessao_.NomeUsuarioLogado = encontrado->NomeUsuario;
}

// This computer's printer row, found by its name as the configuration stored it.
void EstacaoDeVenda::identificaEstacao() {
    const db::ResultSet ecf = conexao_->select(
        QStringLiteral(
            "Select CodECF, MarcaECF, Serie, CodNacional From PDVConfigECF Where NomeComp = :pNomeComp"),
        {{QStringLiteral("pNomeComp"), Cifra(pasta_.computerName())}});
    // The empty result is tested first because first() needs a row. A row with a blank brand
    // counts as no printer at all.
    if (ecf.isEmpty() || ecf.first().text(QStringLiteral("MarcaECF")).isEmpty())
        throw Error(QStringLiteral("Nenhuma impressora fiscal configurada!"));
    const db::Record linha = ecf.first();
    sessao_.CodECFAtual = int(linha.integer(QStringLiteral("CodECF")));
    sessao_.SerieAutorizada = Decifra(linha.text(QStringLiteral("Serie")));
    sessao_.CodNacionalECF = Decifra(linha.text(QStringLiteral("CodNacional")));
    sessao_.MarcaECFAtual = Decifra(linha.text(QStringLiteral("MarcaECF")));
    const QString relacao = QDir(pasta_.programFolder()).filePath(QStringLiteral("RelacaoMD5.txt"));
    if (QFile::exists(relacao))
        sessao_.MD5Relacao = fiscalfiles::CalculaMD5(relacao);
}

void EstacaoDeVenda::ligaImpressora() {
    auto impressora = criaImpressoraDoPrograma(relogio_, pasta_.programFolder(), pasta_.computerName());
    impressora_ = std::move(impressora);
    // The routines are given a reference to the printer, so it must already be in its member,
    // where it stays for the life of the station.
    rotinas_ = std::make_unique<RotinasECF>(contexto_, *impressora_);
    rotinas_->ConfiguraImpressora(sessao_.MarcaECFAtual, configuracao_.text(QStringLiteral("TipoECF")),
                                  int(configuracao_.integer(QStringLiteral("VelocidadeECF"))));
    if (!rotinas_->VerificaImpressora(false))
        throw Error(QStringLiteral("Impressora desligada, sem papel ou sem comunicação!"));
    if (!rotinas_->ConfereSerieECF())
        throw Error(QStringLiteral("Impressora fiscal não confere com a configuração desta estação!"));
}

} // namespace mirovex
