#pragma once

#include <QLayout>
#include <QList>

namespace dorvale {

/// Items side by side at their preferred widths, going on to a new line where the width runs
/// out, each line centred; an item wider than the whole width gets the whole width. Asks
/// for one line and takes the height its lines need at the width it gets, so short captions
/// wrap as a group instead of being cut.
class FlowLayout final : public QLayout {
    Q_OBJECT

public:
    /// `spacing` between the items of a line and between the lines.
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Lays the items out in `rect`, placing them only when `place`; answers the height used,
    /// margins included.
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
};

} // namespace dorvale
