/*
 * Adds up the disk space an entry and everything beneath it occupy, and stops as soon as anything
 * there lies on another mount. Each entry's mount identity is compared with that of the enclosing
 * folder. Folders are walked with a FolderDescent: a subfolder is counted first and then entered.
 */
#include "platform/TreeSurvey.hpp"

#include "platform/FolderDescent.hpp"
#include "platform/MountIdentity.hpp"

#include <sys/stat.h>

namespace dorvale {

TreeSurvey surveyTree(int folderFd, const std::string& name) {
    TreeSurvey found;
    const auto folder = mountIdentityAt(folderFd, "");
    // Without the folder's identity there is no mount to compare against, so the item is not
    // looked at and an empty survey comes back.
    const auto item = folder ? mountIdentityAt(folderFd, name) : std::nullopt;
    if (!item) {
        return found;
    }
    // Everything beneath the item lies on its folder's mount unless a mount holds it.
    const auto isOtherMount = [mount = folder->mount](const MountIdentity& entry) {
        return entry.mount != mount || entry.isMountRoot;
    };
    found.holdsMount = isOtherMount(*item);
    if (found.holdsMount) {
        return found;
    }
    found.allocated = item->allocated;
    FolderDescent walk(folderFd, {});
    if (item->type != S_IFDIR || !walk.enter(name)) {
        return found;
    }
    while (walk.depth() > 0) {
        const FolderEntry* child = walk.next();
        // A null child ends the current folder's listing. The walk then leaves that folder, and it
        // stops with the sum so far when leaving fails.
        if (child == nullptr) {
            if (!walk.leave()) {
                break;
            }
            continue;
        }
        const auto entry = mountIdentityAt(walk.folder(), child->name);
        if (!entry) {
            continue;
        }
        if (isOtherMount(*entry)) {
            found.holdsMount = true;
            break;
        }
        found.allocated += entry->allocated;
        if (entry->type == S_IFDIR) {
            // A subfolder that cannot be entered adds only its own size, because the result of
            // enter is dropped.
            static_cast<void>(walk.enter(child->name));
        }
    }
    return found;
}

} // namespace dorvale
