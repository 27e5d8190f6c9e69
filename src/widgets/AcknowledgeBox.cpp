#include "widgets/AcknowledgeBox.hpp"

#include "app/CountText.hpp"
#include "style/Theme.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextDocumentFragment>

namespace dorvale {

AcknowledgeBox::AcknowledgeBox(QWidget* parent)
    : QWidget(parent)
    , m_box(new QCheckBox)
    , m_text(new QLabel) {
    m_box->setObjectName(QStringLiteral("acknowledgeCheck"));
    m_text->setObjectName(QStringLiteral("acknowledgeText"));
    // One line, as a check box's own text: a wrapping label would ask for the height of its
    // narrowest layout and so make the page around it taller than it needs.
    m_text->setTextFormat(Qt::RichText);
    m_text->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::snug);
    layout->addWidget(m_box, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    connect(m_box, &QCheckBox::toggled, this, &AcknowledgeBox::toggled);
}

void AcknowledgeBox::setReviewCount(std::int64_t count) {
    const QString richText =
        tr("I’ve reviewed the %Ln items marked <b>Review</b> and want to delete them", nullptr,
           pluralCount(count));
    m_text->setText(richText);
    m_box->setAccessibleName(QTextDocumentFragment::fromHtml(richText).toPlainText());
}

void AcknowledgeBox::setWordWrap(bool wrap) {
    m_text->setWordWrap(wrap);
}

QString AcknowledgeBox::text() const {
    return m_text->text();
}

bool AcknowledgeBox::isChecked() const {
    return m_box->isChecked();
}

void AcknowledgeBox::setCheckedQuietly(bool checked) {
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(checked);
}

bool AcknowledgeBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_box->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dorvale
