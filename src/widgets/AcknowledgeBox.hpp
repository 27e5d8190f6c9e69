#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace dorvale {

/// A check box whose text may carry emphasis (rich text), for the user to acknowledge what a
/// deletion will take: a click on the text toggles the box, as a check box's own text would,
/// and the box is named for assistive technology by the text without its markup.
class AcknowledgeBox : public QWidget {
    Q_OBJECT

public:
    explicit AcknowledgeBox(QWidget* parent = nullptr);

    void setText(const QString& richText);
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
