/*
 * Decides whether a paste key press becomes an attachment. readPastedContent sorts clipboard data
 * into files, PNG bytes or nothing, and PasteMonitor is an event filter that asks its handler
 * about a plain Ctrl-V. The handler's answer settles it: true swallows the key press, false lets
 * the target have it.
 */
#include "PasteMonitor.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace wenlo {

namespace {

std::optional<QByteArray> pngOf(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace

std::optional<PastedContent> readPastedContent(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    QStringList files;
    for (const QUrl &url : data->urls()) {
        // Web addresses are passed over; with no local file among the URLs the checks below still
        // get their turn.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    if (!files.isEmpty())
        return PastedContent {files, {}};
    // Text is for the text field, even when an image comes with it.
    if (data->hasText())
        return std::nullopt;
    const QByteArray png = data->data(QStringLiteral("image/png"));
    if (!png.isEmpty())
        return PastedContent {{}, png};
    // TIFF bytes are tried only when Qt offers no image of its own; a failed conversion here ends
    // the search.
    if (data->hasImage()) {
        if (const auto converted = pngOf(qvariant_cast<QImage>(data->imageData())))
            return PastedContent {{}, *converted};
        return std::nullopt;
    }
    const QByteArray tiff = data->data(QStringLiteral("image/tiff"));
    if (!tiff.isEmpty()) {
        if (const auto converted = pngOf(QImage::fromData(tiff, "TIFF")))
            return PastedContent {{}, *converted};
    }
    return std::nullopt;
}

void PasteMonitor::install(QObject *target, Handler handler)
{
    remove();
    m_target = target;
    m_handler = std::move(handler);
    if (target)
        target->installEventFilter(this);
}

void PasteMonitor::remove()
{
    // The QPointer is null once the target is destroyed, so a dead object is not touched.
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = nullptr;
    m_handler = nullptr;
}

bool PasteMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || !m_handler)
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl alone: Shift-Ctrl-V and Alt-Ctrl-V are left to the field.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier || key->key() != Qt::Key_V)
        return false;
    // Qt may send ShortcutOverride ahead of the KeyPress for the same stroke; the handler answers
    // only the KeyPress, so it doesn't run twice.
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    return m_handler();
}

} // namespace wenlo
