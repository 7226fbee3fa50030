/*
 * Tests a record window with header and items by clicking its buttons against a test database. The
 * fixture creates a table of groups and one of members, then builds a small window over them; the
 * tests type, save, search and delete, and compare the window's state, the messages recorded by
 * the fake system and the rows in the database. Most steps depend on the mode that an earlier
 * click put the window in. The closing tests need no window: they check how database errors become
 * messages for the operator and how key values become a search statement.
 */
#include "registration/ErroCadastro.h"
#include "registration/PesquisaCadastro.h"
#include "registration/ui/TfrmCadastroItens.h"
#include "shell/AppContext.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

using registration::TfrmCadastroItens;

// A record window of groups (header) and their members (items); members refer to
// their group without cascading, so a group with members cannot be deleted.
class JanelaDeGrupos : public TfrmCadastroItens {
public:
    explicit JanelaDeGrupos(AppContext& context) : TfrmCadastroItens(context) {
        setWindowTitle(QStringLiteral("Grupos"));
        cdsCadastro().setStatement(
            QStringLiteral(
                "SELECT G.CODGRUPO, G.NOME, G.VALOR, G.CRIADO FROM GRUPOS G WHERE G.CODGRUPO = :CODGRUPO"),
            {{QStringLiteral("CODGRUPO"), QVariant()}});
        // The label is what the operator reads when the field is left empty: the refusal says "O
        // campo Nome deve ser informado!".
        cdsCadastro().defineField(
            db::FieldDef::of(QStringLiteral("NOME")).withLabel(QStringLiteral("Nome")).asRequired());
        // Items are chosen by CODGRUPO, the same key that the header's statement takes, so both
        // tables speak of one group.
        cdsDetalhe().setStatement(
            QStringLiteral(
                "SELECT M.CODGRUPO, M.ITEM, M.DESCRICAO FROM MEMBROS M WHERE M.CODGRUPO = :CODGRUPO"),
            {{QStringLiteral("CODGRUPO"), QVariant()}});
        edtNome = new QLineEdit(pnlCampos);
        setTag(edtNome, 1);
        ligaCampo(edtNome, cdsCadastro(), QStringLiteral("NOME"));
        // This box and the date box are not bound to a field of the record. They get just the
        // typing filter, which is what their test looks at.
        edtValor = new QLineEdit(pnlCampos);
        setTag(edtValor, 1);
        edtNumAux(edtValor);
        edtCriado = new QLineEdit(pnlCampos);
        setTag(edtCriado, 1);
        edtDataAux(edtCriado);
        edtDescricao = new QLineEdit(pnlItens);
        // Tag 10 sets the item's box apart from the header's boxes, which carry tag 1, in step
        // with the panel it sits on.
        setTag(edtDescricao, 10);
        ligaCampo(edtDescricao, cdsDetalhe(), QStringLiteral("DESCRICAO"));
        // Comes last, when the statements are set and the boxes are created, tagged and bound, so
        // that it meets a complete window.
        FormCreate();
    }

    // The boxes are Qt children of the panels they were created on, which delete them; nothing
    // here may delete them as well.
    QLineEdit* edtNome;
    QLineEdit* edtValor;
    QLineEdit* edtCriado;
    QLineEdit* edtDescricao;
};

// Starts each test with empty GRUPOS and MEMBROS tables and a window on show, so the keys a test
// expects can be counted from 1.
class CadastroTest : public ::testing::Test {
protected:
    CadastroTest() : banco(TestDatabase::Content::Schema) {
        banco.connection().executeScript(QStringLiteral(
            "CREATE TABLE GRUPOS (CODGRUPO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30) NOT NULL,"
            " VALOR DOUBLE PRECISION, CRIADO DATE);\n"
            "CREATE TABLE MEMBROS (CODGRUPO INTEGER NOT NULL, ITEM INTEGER NOT NULL, DESCRICAO VARCHAR(30),"
            " PRIMARY KEY (CODGRUPO, ITEM), FOREIGN KEY (CODGRUPO) REFERENCES GRUPOS (CODGRUPO));\n"));
        // Services and connection go into the context before the window is built from it, and the
        // tables exist by then because the window's statements name them.
        contexto.services = sistema.services();
        contexto.connection = &banco.connection();
        janela = std::make_unique<JanelaDeGrupos>(contexto);
        janela->show();
    }

    // A new group typed and saved with its members.
    void gravaGrupo(const QString& nome, const QStringList& membros) {
        janela->btnIncluir->click();
        janela->edtNome->setText(nome);
        janela->gravaControleAtivo();
        janela->edtNome->setFocus();
        // The members are entered while the header is still unsaved; the click on the save button
        // that follows is the last step for header and members together.
        for (const QString& membro : membros)
            incluiMembro(membro);
        janela->btnSalvar->click();
    }

    // "Inclusão" and the group's name typed.
    void novoGrupo(const QString& nome) {
        janela->btnIncluir->click();
        janela->edtNome->setFocus();
        janela->edtNome->setText(nome);
        janela->gravaControleAtivo();
    }

    // Needs a header already opened for inclusion. The item has its own include and save buttons,
    // apart from those of the header, so a test can add several items before saving the group or
    // without saving it.
    void incluiMembro(const QString& descricao) {
        janela->btnIncluirItem->click();
        janela->edtDescricao->setFocus();
        janela->edtDescricao->setText(descricao);
        janela->btnSalvarItem->click();
    }

    // The search of a group by its key, as the operator does in mode "P".
    void pesquisa(const QVariant& codigo) {
        // The order matters: the button enters search mode, the key is then put in the header's
        // record, and the menu action searches by what it finds there. With no key set the action
        // stops at a warning.
        janela->btnPesquisar->click();
        janela->cdsCadastro().setValue(QStringLiteral("CODGRUPO"), codigo);
        janela->menPesquisarClick();
    }

    // Asks the database itself, not the window's tables, so a test sees the rows that were
    // written.
    QVariant umValor(const QString& sql) { return banco.connection().scalar(sql); }

    FakeSystem sistema;
    TestDatabase banco;
    AppContext contexto;
    // Declared last and so destroyed first, while the context, the database and the fake system it
    // was built on still exist.
    std::unique_ptr<JanelaDeGrupos> janela;
};

TEST_F(CadastroTest, SearchWithoutKeyWarnsAndKeepsTheStatement) {
    const QString antes = janela->cdsCadastro().statement();
    janela->btnPesquisar->click();
    janela->menPesquisarClick();
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("Informe os parâmetros para a pesquisa!"));
    EXPECT_EQ(janela->cdsCadastro().statement(), antes);
}

TEST_F(CadastroTest, SearchFindsByKeyAndRestoresTheStatement) {
    gravaGrupo(QStringLiteral("PRIMEIRO"), {});
    gravaGrupo(QStringLiteral("SEGUNDO"), {});
    // A search runs under a statement of its own. The header's statement is noted here because it
    // has to read the same afterwards; a search text left in its place would no longer open a
    // group by :CODGRUPO.
    const QString antes = janela->cdsCadastro().statement();
    // Keys start at 1 in the empty table, so 2 is SEGUNDO.
    pesquisa(2);
    ASSERT_EQ(janela->cdsCadastro().recordCount(), 1);
    EXPECT_EQ(janela->cdsCadastro().text(QStringLiteral("NOME")), QStringLiteral("SEGUNDO"));
    EXPECT_EQ(janela->cdsCadastro().statement(), antes);
    // A found record is first shown for reading: the change button is offered while the name box
    // stays closed.
    EXPECT_TRUE(janela->btnAlterar->isEnabled());
    EXPECT_FALSE(janela->edtNome->isEnabled());
}

TEST_F(CadastroTest, SearchFindingNothingWarnsAndResets) {
    pesquisa(99);
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("Nenhum registro encontrado!"));
    // The one record is not a find. It is the blank record that the reset leaves in insert state,
    // hence the check of the state next to the count.
    EXPECT_EQ(janela->cdsCadastro().recordCount(), 1);
    EXPECT_EQ(janela->cdsCadastro().state(), db::RecordTable::State::Insert);
    EXPECT_TRUE(janela->btnIncluir->isEnabled());
    EXPECT_TRUE(janela->btnCancelar->isEnabled());
}

// An empty table gives the first header key 1 and the next one 2. Item numbers start again in each
// group, so C is item 1 of group 2 and not item 3.
TEST_F(CadastroTest, NewHeadersTakeHighestPlusOneAndTheirItemsTheSameKey) {
    gravaGrupo(QStringLiteral("PRIMEIRO"), {QStringLiteral("A"), QStringLiteral("B")});
    gravaGrupo(QStringLiteral("SEGUNDO"), {QStringLiteral("C")});
    EXPECT_EQ(umValor(QStringLiteral("SELECT CODGRUPO FROM GRUPOS WHERE NOME = 'PRIMEIRO'")).toInt(), 1);
    EXPECT_EQ(umValor(QStringLiteral("SELECT CODGRUPO FROM GRUPOS WHERE NOME = 'SEGUNDO'")).toInt(), 2);
    // LIST joins the rows into one text, which lets a single scalar check keys, item numbers and
    // descriptions together. The inner query sorts by description to give the expected order A, B,
    // C.
    EXPECT_EQ(umValor(QStringLiteral("SELECT LIST(CODGRUPO || ':' || ITEM || ':' || DESCRICAO, ' ') FROM "
                                     "(SELECT * FROM MEMBROS ORDER BY DESCRICAO)"))
                  .toString(),
              QStringLiteral("1:1:A 1:2:B 2:1:C"));
    EXPECT_TRUE(janela->windowTitle().endsWith(QStringLiteral("[Pesquisa]")));
}

TEST_F(CadastroTest, MissingRequiredFieldStopsTheSave) {
    janela->btnIncluir->click();
    janela->btnSalvar->click();
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("O campo Nome deve ser informado!"));
    // The refusal has to come before anything is written, so the table must still be empty.
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM GRUPOS")).toInt(), 0);
}

// A new item takes the last number plus one. After B is deleted, items 1 and 3 remain and D
// becomes 4. Numbering by count would give 3 again and clash with C in the key (CODGRUPO, ITEM);
// the freed 2 is not used again either.
TEST_F(CadastroTest, ItemNumbersFollowTheLastItemAfterAMiddleDeletion) {
    novoGrupo(QStringLiteral("GRUPO"));
    for (const char* membro : {"A", "B", "C"})
        incluiMembro(QString::fromLatin1(membro));
    db::RecordTable& itens = janela->cdsDetalhe();
    // Positions count from 0, so this stands on B, the middle item.
    itens.moveTo(1);
    // The answer is laid ready before the click because the question is asked and answered within
    // it.
    sistema.messages.answer(true);
    janela->btnExcluirItem->click();
    EXPECT_TRUE(sistema.messages.askedDefaultNo(QStringLiteral("Deseja excluir o registro corrente?")));
    incluiMembro(QStringLiteral("D"));
    QStringList numeros;
    for (int i = 0; i < itens.recordCount(); ++i)
        numeros << itens.valueAt(i, QStringLiteral("ITEM")).toString();
    EXPECT_EQ(numeros, (QStringList{"1", "3", "4"}));
}

TEST_F(CadastroTest, ItemButtonsFollowTheItemState) {
    novoGrupo(QStringLiteral("GRUPO"));
    EXPECT_TRUE(janela->btnIncluirItem->isEnabled());
    // With no item yet there is nothing to delete, although the header is open for inclusion.
    EXPECT_FALSE(janela->btnExcluirItem->isEnabled());
    janela->btnIncluirItem->click();
    // Starting an item turns to the page with its boxes and leaves save and cancel as the ways on:
    // neither another item nor a change of page is offered until this one is settled.
    EXPECT_EQ(janela->pgcItens->currentWidget(), janela->tbsItens);
    EXPECT_TRUE(janela->edtDescricao->isEnabled());
    EXPECT_TRUE(janela->btnSalvarItem->isEnabled());
    EXPECT_FALSE(janela->btnIncluirItem->isEnabled());
    EXPECT_FALSE(janela->btnAlternarItem->isEnabled());
    janela->btnCancelarItem->click();
    EXPECT_EQ(janela->pgcItens->currentWidget(), janela->tbsGeral);
    // Cancelling removes the half-entered item altogether, so no blank row is left to be saved
    // with the group.
    EXPECT_TRUE(janela->cdsDetalhe().isEmpty());
    EXPECT_FALSE(janela->edtDescricao->isEnabled());
}

TEST_F(CadastroTest, NumericAndDateBoxesFilterWhatIsTyped) {
    janela->btnIncluir->click();
    janela->edtValor->setFocus();
    // The point typed becomes the decimal comma.
    QTest::keyClicks(janela->edtValor, QStringLiteral("12.5"));
    EXPECT_EQ(janela->edtValor->text(), QStringLiteral("12,5"));

    // the date mask: digits fill it, a slash skips to the next part, a letter is not taken
    janela->edtCriado->setFocus();
    // Typing fills the mask from the cursor, so it is put at the start first.
    janela->edtCriado->setCursorPosition(0);
    QTest::keyClicks(janela->edtCriado, QStringLiteral("1512A2025"));
    EXPECT_EQ(janela->edtCriado->text(), QStringLiteral("15/12/2025"));
    janela->edtCriado->clear();
    QTest::keyClicks(janela->edtCriado, QStringLiteral("3/4/2025"));
    // displayText shows the mask's blanks, which text() would leave out. It makes visible that 3
    // and 4 each filled one place of two before the slash moved on.
    EXPECT_EQ(janela->edtCriado->displayText(), QStringLiteral("3_/4_/2025"));
}

TEST_F(CadastroTest, DeletingAReferencedHeaderGivesThePlainMessage) {
    gravaGrupo(QStringLiteral("PRIMEIRO"), {QStringLiteral("A")});
    // Deletion goes by way of a search: the button sets the mode, the key and the menu action
    // bring up the group, and the save button then asks and deletes. The member A still refers to
    // the group, so the database refuses.
    janela->btnExcluir->click();
    janela->cdsCadastro().setValue(QStringLiteral("CODGRUPO"), 1);
    janela->menPesquisarClick();
    sistema.messages.answer(true);
    janela->btnSalvar->click();
    EXPECT_TRUE(sistema.messages.askedDefaultNo(QStringLiteral("Deseja excluir o registro?")));
    EXPECT_EQ(sistema.messages.last(), registration::MensagemMovimentacaoRelacionada);
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM GRUPOS")).toInt(), 1);
}

// The refusals are told apart by their Firebird codes, never by their text.
TEST(ErroCadastroTest, DatabaseRefusalsInTheOperatorsWords) {
    const QString texto =
        QStringLiteral("violation of FOREIGN KEY constraint \"INTEG_5\" on table \"MEMBROS\"");
    const db::DatabaseError fk(texto, {db::fbcode::foreignKey});
    // One foreign key code has two meanings, told apart by the mode in the window title. On
    // deletion other rows still refer to this one; on a change the row refers to one that does not
    // exist.
    EXPECT_EQ(registration::TraduzErroCadastro(fk, QStringLiteral("Grupos [Exclusão]")),
              registration::MensagemMovimentacaoRelacionada);
    EXPECT_EQ(registration::TraduzErroCadastro(fk, QStringLiteral("Grupos [Alteração]")),
              registration::MensagemRegistroLigadoInexistente);
    // For an exception raised in the database the operator gets its own words: the leading
    // "exception 3 " is cut off and the rest is kept.
    EXPECT_EQ(registration::TraduzErroCadastro(
                  db::DatabaseError(QStringLiteral("exception 3 E_X Estoque insuficiente"),
                                    {db::fbcode::exception}),
                  {}),
              QStringLiteral("E_X Estoque insuficiente"));
    const struct {
        const char* erro;
        qint64 codigo;
        const QString& mensagem;
    } outros[] = {
        {"lock conflict on no wait transaction", db::fbcode::lockConflict,
         registration::MensagemRegistroEmUso},
        {"validation error for column \"PDVPEDVENDA\".\"DATA\", value \"*** null ***\"", db::fbcode::notValid,
         registration::MensagemCampoObrigatorio},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_GRUPOS\"", db::fbcode::uniqueKey,
         registration::MensagemRegistroRepetido},
        // the text alone decides nothing: a refusal of other codes is a refused writing
        {"foreign key, exception", 335544569, registration::MensagemGravacaoRecusada},
    };
    for (const auto& caso : outros) {
        const QList<qint64> codigos = caso.codigo ? QList<qint64>{caso.codigo} : QList<qint64>{};
        EXPECT_EQ(
            registration::TraduzErroCadastro(db::DatabaseError(QString::fromLatin1(caso.erro), codigos), {}),
            caso.mensagem)
            << caso.erro;
    }
}

TEST(PesquisaCadastroTest, KeyValuesAreBoundWithTheirComparison) {
    db::RecordTable tabela;
    tabela.defineField(db::FieldDef::of(QStringLiteral("CODIGO"), QMetaType::LongLong).asKey());
    tabela.defineField(db::FieldDef::of(QStringLiteral("SERIE"), QMetaType::QString, 5).asKey());
    tabela.defineField(db::FieldDef::of(QStringLiteral("DATA"), QMetaType::QDate).asKey());
    tabela.defineField(db::FieldDef::of(QStringLiteral("NOME")));
    // A key column, but with tag 1 where the others have none. It must stay out of the search even
    // with a value, as must NOME, which is not a key.
    tabela.defineField(db::FieldDef::of(QStringLiteral("OUTRA"), QMetaType::LongLong).asKey().withTag(1));
    tabela.createTable();
    tabela.setStatement(QStringLiteral("SELECT X.* FROM NOTAS X\nWHERE X.CODIGO = :CODIGO"));
    tabela.append();
    // A blank record gives no condition at all. The empty result tells the caller so, instead of a
    // statement that would fetch the whole table.
    EXPECT_FALSE(registration::MontaPesquisa(tabela, QStringLiteral("X.")).has_value());

    tabela.setValue(QStringLiteral("CODIGO"), 7);
    tabela.setValue(QStringLiteral("SERIE"), QStringLiteral("A'1"));
    tabela.setValue(QStringLiteral("DATA"), QDate(2026, 12, 15));
    tabela.setValue(QStringLiteral("NOME"), QStringLiteral("IGNORADO"));
    tabela.setValue(QStringLiteral("OUTRA"), 9);
    const auto pesquisa =
        registration::MontaPesquisa(tabela, QStringLiteral("X."), QStringLiteral("X.ATIVO = 'S'"));
    ASSERT_TRUE(pesquisa.has_value());
    // The statement's own WHERE is replaced, not extended. "1 = 1" lets each condition begin with
    // AND; numbers and dates are compared with =, text with LIKE, and the extra condition follows
    // the keys.
    EXPECT_EQ(pesquisa->sql,
              QStringLiteral("SELECT X.* FROM NOTAS X\n WHERE 1 = 1  AND X.CODIGO = :PESQ1 AND X.SERIE "
                             "LIKE :PESQ2 AND X.DATA = :PESQ3 AND X.ATIVO = 'S' ORDER BY 1"));
    EXPECT_EQ(pesquisa->params.value(QStringLiteral("PESQ1")).toLongLong(), 7);
    // The % for LIKE is added to the bound value and not to the statement. The apostrophe needs no
    // doubling, since it never becomes part of the SQL text.
    EXPECT_EQ(pesquisa->params.value(QStringLiteral("PESQ2")).toString(), QStringLiteral("A'1%"));
    EXPECT_EQ(pesquisa->params.value(QStringLiteral("PESQ3")).toDate(), QDate(2026, 12, 15));
    EXPECT_EQ(registration::PrefixoAlias(QStringLiteral("SELECT PV.CODPED FROM PDVPEDVENDA PV")),
              QStringLiteral("PV."));
}

} // namespace
} // namespace mirovex::testing
