/*
 * Turns each DspResult into one fixed English sentence for messages to the user. Each listed
 * enumerator returns its own sentence from inside the switch, and any other value falls through to
 * a general sentence.
 */
#include "device/dsp_result.h"

namespace oberin {

std::string_view describe(DspResult result) {
    switch (result) {
        case DspResult::Ok:
            return "The unit answered.";
        case DspResult::Queued:
            return "The command was queued for the unit.";
        case DspResult::Refused:
            return "The command was not sent: its values do not fit its buffer, or fewer values "
                   "were given than it needs.";
        case DspResult::Dropped:
            return "The command was not sent: sending to the unit is disabled.";
        case DspResult::NoAnswer:
            return "The unit did not answer in time.";
        case DspResult::UnitRefused:
            return "The unit refused the command: it answered that it is not ready for it.";
        case DspResult::NotOpen:
            return "The unit is not connected, or the link to it failed.";
    }
    // Reached only for a value cast into DspResult from outside its listed enumerators, because
    // every listed case returns inside the switch.
    return "The result of the command is unknown.";
}

}  // namespace oberin
