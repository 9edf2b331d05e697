#pragma once

// Turns Ctrl-V in the composer's field into attachments when the clipboard
// holds files or an image and no text; otherwise the field pastes as usual.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;

namespace wenlo {

// What a clipboard offers to attach.
struct PastedContent {
    QStringList files; // local paths; empty for an image
    QByteArray png;    // the image as PNG; empty for files

    bool isImage() const { return files.isEmpty(); }
    bool operator==(const PastedContent &) const = default;
};

// Files first; then text wins over everything else; then PNG data; then any
// other image, converted to PNG. None when nothing is usable.
std::optional<PastedContent> readPastedContent(const QMimeData *data);

class PasteMonitor : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool()>;

    // Watches key presses that reach `target`, replacing an earlier watch.
    void install(QObject *target, Handler handler);
    void remove();
    bool isInstalled() const { return !m_target.isNull(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QObject> m_target;
    Handler m_handler;
};

} // namespace wenlo
