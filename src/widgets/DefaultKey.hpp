#pragma once

class QAbstractButton;
class QWidget;

namespace dorvale {

/// Makes Return and Enter anywhere in the window of `page` click `button` while the page is
/// shown, the focus left elsewhere included (as in the sidebar that has just shown the page),
/// but only while the button is enabled and shown. The shortcut belongs to the page and goes
/// with it.
void setDefaultKey(QWidget& page, QAbstractButton& button);

} // namespace dorvale
