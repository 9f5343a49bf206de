#include "core/PluginProcessor.h"

void PluginProcessor::announceParameterValuesToHost()
{
    // Under VST3 every listener call would reach the host as an edit by the user (an automation
    // point, a modified project); only the LV2 wrapper turns it into a plain report of the value.
    if (wrapperType != wrapperType_LV2)
        return;

    // The value each parameter already has: the parameter reactions and the editor's
    // attachments, which hear it too, end where they were.
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}
