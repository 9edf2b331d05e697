#pragma once

// A small busy indicator, painted, centred in whatever space it is given.
// Tests switch animations off through setAnimationsEnabled(false).

#include <QWidget>

class QVariantAnimation;

namespace wenlo {

// The one switch for animations; tests turn it off.
void setAnimationsEnabled(bool enabled);
bool animationsEnabled();

class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QVariantAnimation *m_animation;
    qreal m_angle = 0;
};

} // namespace wenlo
