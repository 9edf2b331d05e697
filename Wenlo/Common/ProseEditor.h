#pragma once

// The plain multi-line editor with the shared text-area look, usable anywhere.

#include <QPlainTextEdit>

namespace wenlo {

// Plain multi-line text, 72 to 240 high as its text needs, scrolling beyond;
// the brand body font unless the host sets another.
class ProseEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ProseEditor(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void fitHeight();
};

} // namespace wenlo
