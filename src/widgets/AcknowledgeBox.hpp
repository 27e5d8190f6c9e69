#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;

namespace dorvale {

/// The check box with which the user acknowledges the items marked Review that a deletion
/// will take, as the confirmation sheet and Quick Clean's review page ask for it: its text
/// carries emphasis (rich text), a click on the text toggles the box, as a check box's own
/// text would, and the box is named for assistive technology by the text without its markup.
/// The box is outlined, and filled with the accent once ticked, so it shows on a dark palette
/// as on a light one. The text keeps to one line unless it is set to wrap.
class AcknowledgeBox : public QWidget {
    Q_OBJECT

public:
    explicit AcknowledgeBox(QWidget* parent = nullptr);

    /// Words the text for `count` items to review.
    void setReviewCount(std::int64_t count);
    /// Lets the text wrap onto lines as narrow as the box's width: for a place whose height
    /// may follow its width.
    void setWordWrap(bool wrap);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isChecked() const;
    /// Sets the box without announcing it.
    void setCheckedQuietly(bool checked);
    [[nodiscard]] QCheckBox* box() const { return m_box; }

signals:
    /// The user ticked or cleared the box.
    void toggled(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* m_box;
    QLabel* m_text;
};

} // namespace dorvale
