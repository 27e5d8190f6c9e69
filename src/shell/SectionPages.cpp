/*
 * Makes the page for one AppSection, each section either constructed directly or through its
 * view's static makePage. The switch has no default, so the compiler can warn when a section has
 * no case, and each screen sits on its own line.
 */
#include "shell/SectionPages.hpp"

#include "analysis/explorer/ExplorerView.hpp"
#include "analysis/files/LargeFilesView.hpp"
#include "analysis/overview/OverviewView.hpp"
#include "analysis/types/TypesView.hpp"
#include "cleanup/SystemDataView.hpp"
#include "cleanup/apps/AppsView.hpp"
#include "cleanup/apps/LeftoversView.hpp"
#include "cleanup/developer/DeveloperView.hpp"
#include "cleanup/duplicates/DuplicatesView.hpp"
#include "cleanup/history/HistoryView.hpp"
#include "cleanup/junk/JunkView.hpp"
#include "cleanup/loginitems/LoginItemsView.hpp"
#include "cleanup/smartclean/SmartCleanView.hpp"

namespace dorvale {

// One case per section, with no default, so a new section cannot go without a page and each
// screen replaces only its own line when it joins the program.
QWidget* makeSectionPage(AppSection section, AppState& state) {
    switch (section) {
    case AppSection::SmartClean:
        return new SmartCleanView(state);
    case AppSection::Overview:
        return new OverviewView(state);
    case AppSection::Explorer:
        return ExplorerView::makePage(state);
    case AppSection::Types:
        return TypesView::makePage(state);
    case AppSection::Large:
        return LargeFilesView::makePage(state);
    case AppSection::SystemData:
        return new SystemDataView(state);
    case AppSection::Apps:
        return new AppsView(state);
    case AppSection::Leftovers:
        return new LeftoversView(state);
    case AppSection::LoginItems:
        return new LoginItemsView(state);
    case AppSection::Junk:
        return new JunkView(state);
    case AppSection::Developer:
        return new DeveloperView(state);
    case AppSection::Duplicates:
        return new DuplicatesView(state);
    case AppSection::History:
        return new HistoryView(state);
    }
    // Reached only if `section` holds a value outside the enumeration; the return keeps compilers
    // that do not treat Q_UNREACHABLE as final satisfied.
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace dorvale
