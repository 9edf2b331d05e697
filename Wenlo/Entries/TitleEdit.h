#pragma once

// The title while writing: a borderless field that wraps onto further lines
// and grows with them. A title has no line breaks: Return does nothing and
// pasted breaks become spaces.

#include <QTextEdit>

class QMimeData;

namespace wenlo {

class TitleEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TitleEdit(QWidget *parent = nullptr);

    // Shows `title` without reporting it as typed.
    void setTitle(const QString &title);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
};

} // namespace wenlo
