// Names of the share targets as the game reports them.
#include "platform/services/ShareSheet.h"

namespace platform {

const char* ShareTargetName(ShareTarget target) {
    switch (target) {
        case ShareTarget::Native:
            return "Native";
        case ShareTarget::Facebook:
            return "Facebook";
        case ShareTarget::Twitter:
            return "Twitter";
        case ShareTarget::Whatsapp:
            return "Whatsapp";
    }
    return "None";
}

}  // namespace platform
