/*
 * Shows a frameless backdrop made of a painted picture above a panel with the company name. The
 * picture is drawn from the widget's current size at each paint, so it follows any geometry that
 * mostraAbaixoDe sets. The name is kept only in the label, which both the setter and the getter
 * use. F12 is passed on as a signal, so the search itself belongs to whoever connects to it.
 */
#include "shell/ui/TfrmApresentacao.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace mirovex {

namespace {

// A drawn picture: a blue gradient with a till receipt and the program's name.
class PresentationPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0x0b, 0x3d, 0x6e));
        sky.setColorAt(1, QColor(0x3a, 0x8d, 0xc9));
        painter.fillRect(rect(), sky);

        // Every measure below is a share of the shorter side, so the receipt keeps its
        // proportions. At 800 x 600 the side is 600 and the paper is 180 x 300, with its corner at
        // (310, 120).
        const int side = qMin(width(), height());
        const QRectF receipt(width() / 2.0 - side * 0.15, height() / 2.0 - side * 0.3, side * 0.3,
                             side * 0.5);
        QPainterPath paper;
        paper.moveTo(receipt.topLeft());
        paper.lineTo(receipt.topRight());
        paper.lineTo(receipt.bottomRight());
        const int teeth = 8;
        // The torn edge runs from right to left, going on from the bottom right corner. With a
        // paper 180 wide each tooth is 22.5: the first goes up to the notch at right - 11.25 and
        // back down at right - 22.5. The eighth ends at the left edge, so closing the path draws
        // the left side.
        for (int i = 1; i <= teeth; ++i) {
            const double x = receipt.right() - receipt.width() * i / teeth;
            paper.lineTo(x + receipt.width() / teeth / 2, receipt.bottom() - side * 0.02);
            paper.lineTo(x, receipt.bottom());
        }
        paper.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 250, 245));
        painter.drawPath(paper);

        painter.setPen(QPen(QColor(160, 160, 160), qMax(1.0, side / 200.0)));
        for (int line = 1; line <= 8; ++line) {
            const double y = receipt.top() + receipt.height() * line / 10.0;
            const double end = line % 3 == 0 ? receipt.right() - receipt.width() * 0.35
                                             : receipt.right() - receipt.width() * 0.1;
            painter.drawLine(QPointF(receipt.left() + receipt.width() * 0.1, y), QPointF(end, y));
        }

        QFont title = font();
        // The floor of 12 keeps the pixel size valid when the widget is very small, since side /
        // 14 is an integer division that can reach 0.
        title.setPixelSize(qMax(12, side / 14));
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, receipt.bottom() + side * 0.03, width(), side * 0.12), Qt::AlignCenter,
                         QStringLiteral("Mirovex PDV"));
    }
};

} // namespace

TfrmApresentacao::TfrmApresentacao(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint) {
    setObjectName(QStringLiteral("frmApresentacao"));
    setWindowTitle(QStringLiteral("Mirovex PDV"));
    // With this policy Qt emits customContextMenuRequested on a right click instead of opening a
    // menu here.
    setContextMenuPolicy(Qt::CustomContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the picture all the spare height; the company panel keeps the height
    // it asks for.
    layout->addWidget(new PresentationPicture(this), 1);

    auto* pnlEmpresa = new QWidget(this);
    pnlEmpresa->setObjectName(QStringLiteral("pnlEmpresa"));
    pnlEmpresa->setAutoFillBackground(true);
    // The name selector limits the background to the panel; a bare rule would also reach the label
    // inside it.
    pnlEmpresa->setStyleSheet(QStringLiteral("#pnlEmpresa { background: #0b3d6e; }"));
    auto* panelLayout = new QVBoxLayout(pnlEmpresa);
    lblEmpresa_ = new QLabel(pnlEmpresa);
    lblEmpresa_->setObjectName(QStringLiteral("lblEmpresa"));
    lblEmpresa_->setAlignment(Qt::AlignCenter);
    lblEmpresa_->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-size: 24pt; font-weight: bold; }"));
    panelLayout->addWidget(lblEmpresa_);
    layout->addWidget(pnlEmpresa);

    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, &TfrmApresentacao::pesquisaProdutoSolicitada);
}

void TfrmApresentacao::setNomeEmpresa(const QString& nome) {
    lblEmpresa_->setText(nome);
}

QString TfrmApresentacao::nomeEmpresa() const {
    return lblEmpresa_->text();
}

void TfrmApresentacao::mostraAbaixoDe(int top) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen->geometry();
    // setTop moves only the upper edge and leaves the bottom in place, so the height shrinks: on a
    // 768 high screen a top of 100 leaves 668.
    area.setTop(area.top() + top);
    setGeometry(area);
    show();
    lower();
}

} // namespace mirovex
