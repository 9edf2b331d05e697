#include "EmptyStates.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QtMath>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QVBoxLayout>

namespace wenlo {

QString spotImagePath(Spot spot)
{
    return QStringLiteral(":/spots/%1.svg").arg(wireName(spot));
}

// MARK: SpotImage

namespace {

// The illustration in the colours of `palette`'s appearance: it is drawn
// in the brand's light colours, each swapped for its value in the
// appearance. The light surface is left alone, since it is also the mark
// drawn on the accent.
QByteArray inAppearance(QByteArray svg, const QPalette &palette)
{
    static const QPalette light = brandPalette(false);
    for (const BrandColor color : {BrandColor::accent, BrandColor::canvas, BrandColor::card, BrandColor::border,
             BrandColor::chartSlate, BrandColor::chartOchre}) {
        const QColor drawn = brandColor(color, light);
        const QColor shown = brandColor(color, palette);
        if (drawn != shown)
            svg.replace(drawn.name().toUpper().toLatin1(), shown.name().toUpper().toLatin1());
    }
    return svg;
}

} // namespace

SpotImage::SpotImage(const QString &path, QWidget *parent)
    : QWidget(parent), m_renderer(new QSvgRenderer(this))
{
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        m_source = file.readAll();
    recolour();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumSize(300, 225);
    setVisible(m_renderer->isValid());
}

SpotImage::~SpotImage() = default;

bool SpotImage::isValid() const
{
    return m_renderer->isValid();
}

QSize SpotImage::sizeHint() const
{
    if (!isValid())
        return {};
    return m_renderer->defaultSize().scaled(300, 225, Qt::KeepAspectRatio);
}

int SpotImage::heightForWidth(int width) const
{
    if (!isValid())
        return 0;
    return m_renderer->defaultSize().scaled(qMin(width, 300), 225, Qt::KeepAspectRatio).height();
}

void SpotImage::recolour()
{
    m_renderer->load(inAppearance(m_source, palette()));
}

void SpotImage::changeEvent(QEvent *event)
{
    // The colours follow the appearance: a change of it, or a new parent,
    // brings a new palette.
    if (event->type() == QEvent::PaletteChange)
        recolour();
    QWidget::changeEvent(event);
}

void SpotImage::paintEvent(QPaintEvent *)
{
    if (!isValid())
        return;
    QPainter painter(this);
    const QSize size = m_renderer->defaultSize().scaled(qMin(width(), 300), qMin(height(), 225), Qt::KeepAspectRatio);
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    m_renderer->render(&painter, QRectF(target));
}

// MARK: ClampedLabel

ClampedLabel::ClampedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(parent), m_full(text), m_maxLines(maxLines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

void ClampedLabel::setFullText(const QString &text)
{
    m_full = text;
    clamp();
}

QSize ClampedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Rounded up, and a pixel over: the label wraps a line that is wider than
    // its width by any fraction.
    const int text = qCeil(QFontMetricsF(font()).horizontalAdvance(m_full)) + 1;
    const int line = text + margins.left() + margins.right() + 2 * margin();
    const int width = qMin(line, maximumWidth());
    return {width, heightForWidth(width)};
}

void ClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    clamp();
}

QString ClampedLabel::clampedText(int width) const
{
    if (width <= 0)
        return m_full;
    // A text layout breaks only at line separators; the label also at line feeds.
    QString laidOut = m_full;
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font());
    layout.beginLayout();
    QString shown;
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (++lines == m_maxLines) {
            QString rest = m_full.mid(line.textStart());
            // Lines after the last one shown end it with an ellipsis.
            if (const qsizetype end = rest.indexOf(u'\n'); end >= 0 && !rest.mid(end).trimmed().isEmpty())
                rest = rest.left(end) + QChar(0x2026);
            const QString cut = QFontMetrics(font()).elidedText(rest, Qt::ElideRight, width);
            shown = m_full.left(line.textStart()) + cut;
            break;
        }
    }
    layout.endLayout();
    return lines == m_maxLines ? shown : m_full;
}

void ClampedLabel::clamp()
{
    const QString target = clampedText(contentsRect().width());
    if (text() != target)
        setText(target);
}

int ClampedLabel::heightForWidth(int width) const
{
    // The height of the text as it will be cut at that width, not of the
    // whole text: a list of such labels asks only for the room it uses.
    const QMargins margins = contentsMargins();
    const int frame = 2 * margin();
    const int inner = width - margins.left() - margins.right() - frame;
    if (inner <= 0)
        return QLabel::heightForWidth(width);
    const QRect bounds = QFontMetrics(font()).boundingRect(
        QRect(0, 0, inner, QWIDGETSIZE_MAX), Qt::TextWordWrap, clampedText(inner));
    return bounds.height() + margins.top() + margins.bottom() + frame;
}

// MARK: SpotState

SpotState::SpotState(Spot spot, const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_image(new SpotImage(spotImagePath(spot)))
    , m_title(new QLabel(title))
    , m_message(new ClampedLabel(message, 4))
    , m_actions(new QWidget)
    , m_actionsLayout(new QHBoxLayout(m_actions))
{
    setObjectName(QStringLiteral("spotState"));
    m_image->setObjectName(QStringLiteral("spotImage"));
    m_title->setObjectName(QStringLiteral("spotTitle"));
    m_message->setObjectName(QStringLiteral("spotMessage"));

    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(displayFont(24, QFont::Medium));
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setMaximumWidth(380);
    setForeground(m_message, Foreground::secondary);
    m_actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_actionsLayout->setSpacing(12);
    m_actions->setVisible(false);

    auto *text = new QVBoxLayout;
    text->setSpacing(8);
    text->addWidget(m_title, 0, Qt::AlignHCenter);
    text->addWidget(m_message, 0, Qt::AlignHCenter);

    auto *stack = new QVBoxLayout;
    stack->setSpacing(18);
    stack->addWidget(m_image, 0, Qt::AlignHCenter);
    stack->addLayout(text);
    stack->addWidget(m_actions, 0, Qt::AlignHCenter);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch(1);
    outer->addLayout(stack);
    outer->addStretch(1);
}

void SpotState::addAction(QWidget *action)
{
    m_actionsLayout->addWidget(action);
    m_actions->setVisible(true);
}

// MARK: UnavailableState

// The labels are made inside the state: a label without a parent that is
// shown (a description given) opens as a window of its own, and takes the
// activation from the window the state goes into.
UnavailableState::UnavailableState(const QString &symbol, const QString &title, const QString &description,
    QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_message(new QLabel(description, this))
    , m_actions(new QHBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("unavailableSymbol"));
    setToneSymbol(icon, symbol, 36);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    m_title->setObjectName(QStringLiteral("unavailableTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    layout->addWidget(m_title);
    m_message->setObjectName(QStringLiteral("unavailableMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setVisible(!description.isEmpty());
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setForeground(m_message, Foreground::secondary);
    layout->addWidget(m_message);
    m_actions->setContentsMargins(0, 8, 0, 0);
    m_actions->setSpacing(12);
    m_actions->addStretch(1);
    m_actions->addStretch(1);
    layout->addLayout(m_actions);
    layout->addStretch(1);
}

void UnavailableState::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void UnavailableState::addAction(QWidget *action)
{
    m_actions->insertWidget(m_actions->count() - 1, action);
}

// MARK: QuietEmptyList

QuietEmptyList::QuietEmptyList(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("quietEmptyList"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFont(brandFont(TextStyle::callout));
    setForeground(this, Foreground::secondary);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace wenlo
