/*
 * Opens the file viewer on small files written to the fake program folder and checks what the
 * operator would see. Showing the viewer blocks in a modal loop, so the helper view starts a timer
 * first; the timer finds the open window, copies its state into a Seen and closes it, which lets
 * the call return. The file chooser and the window fitter are replaced by stubs that record their
 * use, and the confirmation question is answered in advance through the fake messages.
 */
#include "shell/ui/FileViewer.h"

#include "platform/Error.h"
#include "support/FakeSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// What the viewer showed while it was open.
struct Seen {
    QString title;
    QString text;
    QString path;
    bool readOnly = false;
    bool fixedPitch = false;
    bool bothScrollBars = false;
    QString button;
};

class FileViewerTest : public ::testing::Test {
protected:
    FileViewerTest() : viewer(system.messages) {
        // Stands in for the file dialog: it notes the folder it was opened in and returns chosen,
        // where an empty string means that the operator gave up.
        viewer.setFileChooser([this](QWidget*, const QString&, const QString& folder) {
            chooserFolders << folder;
            return chosen;
        });
        viewer.setWindowFitter([this](QWidget&) { ++fitted; });
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(system.environment.programFolder()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file is closed, and its bytes written out, when the local QFile goes out of scope
        // here.
        return path;
    }

    // Runs VisualizaArquivo, reading and closing the viewer once it is shown.
    std::optional<Seen> view(const QString& question, const QString& path, bool choose,
                             Qt::Key closeWith = Qt::Key_unknown) {
        // Stays empty when no viewer window appears, which is how a test tells that nothing was
        // shown.
        std::optional<Seen> seen;
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* window = qobject_cast<TfrmVisualizaArquivo*>(QApplication::activeModalWidget());
            // The window may not be up yet at this tick, so the timer keeps trying every 10 ms.
            if (!window)
                return;
            // Stopped before the window is closed, so that one run reads and closes it once.
            watcher.stop();
            auto* memo = window->findChild<QPlainTextEdit*>("memArquivo");
            // The values are copied now because the window may be gone once the viewer returns.
            seen = Seen{window->windowTitle(),
                        memo->toPlainText(),
                        window->caminho(),
                        memo->isReadOnly(),
                        QFontInfo(memo->font()).fixedPitch(),
                        memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
                            memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                        window->findChild<QPushButton*>("btnOK")->text()};
            if (closeWith == Qt::Key_unknown)
                window->findChild<QPushButton*>("btnOK")->click();
            else
                QTest::keyClick(window, closeWith);
        });
        // Must start before the next call, which does not return until the window is closed.
        watcher.start();
        viewer.VisualizaArquivo(question, path, "Arquivo gerado", choose);
        return seen;
    }

    // Declared before viewer, which is built on its messages.
    FakeSystem system;
    FileViewer viewer;
    QString chosen;
    QStringList chooserFolders;
    // Counts the calls to the window fitter.
    int fitted = 0;
};

} // namespace

TEST_F(FileViewerTest, AnsweringNaoShowsNothing) {
    const QString path = write("TABPRODUTOS.TXT", "P1\r\n");
    system.messages.answer(false);
    EXPECT_FALSE(view("Deseja visualizar o arquivo?", path, true).has_value());
    ASSERT_EQ(system.messages.shown().size(), 1);
    // The question is followed by a carriage return and the full path of the file.
    EXPECT_EQ(system.messages.last(), "Deseja visualizar o arquivo?\rCaminho do arquivo: " + path);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Confirmation);
    EXPECT_TRUE(chooserFolders.isEmpty());
}

TEST_F(FileViewerTest, AnsweringSimShowsTheFileReadOnlyInAFixedFontSizedUnderTheBar) {
    const QString path = write("ESTOQUE.TXT", "E2112223330001810000001\r\nE3 Ação\r\n");
    system.messages.answer(true);
    const auto seen = view("Deseja visualizar o arquivo?", path, false);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->title, "Arquivo gerado");
    // The editor gives back its lines separated by a bare line feed, so the CRLF pairs of the file
    // come out as "\n".
    EXPECT_EQ(seen->text, "E2112223330001810000001\nE3 Ação\n");
    EXPECT_TRUE(seen->readOnly);
    EXPECT_TRUE(seen->fixedPitch);
    EXPECT_TRUE(seen->bothScrollBars);
    EXPECT_EQ(seen->button, "&OK");
    EXPECT_EQ(fitted, 1);
    EXPECT_TRUE(chooserFolders.isEmpty());
}

TEST_F(FileViewerTest, WithoutAQuestionTheFileIsShownAtOnceAndEscClosesIt) {
    // These bytes cannot be UTF-8: E7 opens a three-byte sequence and must be followed by a byte
    // from 80 to BF, but E3 comes next.
    const QString path = write("Latin1.txt", QByteArray("Descri\xe7\xe3o\n"));
    const auto seen = view(QString(), path, false, Qt::Key_Escape);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, "Descrição\n"); // not UTF-8: read as Latin-1
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(FileViewerTest, TheOperatorMayPickAnotherFileOrGiveUpAndSeeTheGivenOne) {
    const QString given = write("Sintegra.txt", "10 given\n");
    chosen = write("Outro.txt", "10 chosen\n");
    auto seen = view(QString(), given, true);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, "10 chosen\n");
    EXPECT_EQ(seen->path, chosen);
    // The chooser starts in the folder of the given file.
    EXPECT_EQ(chooserFolders, QStringList({system.environment.programFolder()}));
    // A file picked in the chooser is shown without the fitter being called; below, giving up
    // shows the given file and the count goes to 1.
    EXPECT_EQ(fitted, 0);

    chosen.clear();
    seen = view(QString(), given, true);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, "10 given\n");
    EXPECT_EQ(fitted, 1);
}

TEST_F(FileViewerTest, AFileThatCannotBeReadIsAnError) {
    const QString missing = QDir(system.environment.programFolder()).filePath("naoexiste.txt");
    // The error passes out through view, whose local timer is destroyed on the way, so nothing is
    // left ticking.
    EXPECT_THROW(view(QString(), missing, false), Error);
}
