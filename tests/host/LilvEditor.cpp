/*
 * Opens a plug-in's LV2 UI inside a component of the test, as a host would. The constructor checks
 * the window and the instance and takes the first UI that lilv lists. open loads that UI's binary,
 * finds the descriptor matching the UI's URI, builds the feature list and instantiates the UI with
 * the window as its parent. A timer then calls the UI's idle function until the editor is
 * destroyed. The destructor cleans up in reverse order.
 */
#include "host/LilvEditor.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>
#include <dlfcn.h>

LilvEditor::LilvEditor (LilvHost& host, juce::Component& window)
    : hostWindow (window)
{
    // The host's side of ui:resize: the plug-in's window asks, the host window follows.
    resizeFeature = { this, [] (LV2UI_Feature_Handle h, int width, int height)
    {
        // The handle is the editor passed as resizeFeature's handle. The callback returns 0 for
        // every size.
        static_cast<LilvEditor*> (h)->hostWindow.setSize (width, height);
        return 0;
    } };

    // The window's peer supplies the native handle used as the UI's parent, so it must exist
    // before anything else happens.
    if (hostWindow.getPeer() == nullptr || host.getPlugin() == nullptr || host.getInstanceHandle() == nullptr)
    {
        error = "no host window or no instance";
        return;
    }

    auto* uis = lilv_plugin_get_uis (host.getPlugin());
    // Only the first listed UI is tried.
    const auto* ui = uis != nullptr && lilv_uis_size (uis) > 0 ? lilv_uis_get (uis, lilv_uis_begin (uis)) : nullptr;
    if (ui != nullptr)
        open (host, *ui);
    else
        error = "the bundle describes no UI";
    // The list is freed only after open, because ui points into it.
    lilv_uis_free (uis);

    // The timer starts only when the window opened and an idle interface was found.
    if (error.isEmpty())
        startTimer (idleIntervalMs);
}

void LilvEditor::open (LilvHost& host, const LilvUI& ui)
{
    auto* path = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (&ui)), nullptr);
    // The binary the instance runs from: dlopen hands back the library already loaded, so the
    // UI and the instance share the one copy of the plug-in's code, as instance access needs.
    library = path != nullptr ? dlopen (path, RTLD_NOW) : nullptr;
    // lilv_free runs whether or not dlopen succeeded.
    lilv_free (path);
    auto* entry = library != nullptr ? reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor")) : nullptr;
    if (entry == nullptr)
    {
        error = "the UI binary has no lv2ui_descriptor";
        return;
    }

    const auto* uiUri = lilv_node_as_uri (lilv_ui_get_uri (&ui));
    // The loop asks entry for index after index until it returns null or a descriptor's URI
    // matches the UI's.
    for (uint32_t i = 0; descriptor == nullptr && entry (i) != nullptr; ++i)
        if (std::strcmp (entry (i)->URI, uiUri) == 0)
            descriptor = entry (i);
    if (descriptor == nullptr)
    {
        error = "the UI binary does not describe " + juce::String (uiUri);
        return;
    }

    const auto parent = (void*) (juce::pointer_sized_uint) hostWindow.getPeer()->getNativeHandle();
    featureData = { { LV2_URID__map, host.getMapFeature() },
                    { LV2_URID__unmap, host.getUnmapFeature() },
                    { LV2_INSTANCE_ACCESS_URI, host.getInstanceHandle() },
                    { LV2_UI__parent, parent },
                    { LV2_UI__resize, &resizeFeature } };
    // features holds pointers into featureData, so featureData must not grow after this loop. The
    // trailing nullptr ends the array.
    for (auto& f : featureData)
        features.push_back (&f);
    features.push_back (nullptr);

    // The plug-in's window talks to the instance directly; nothing travels through the host.
    const LV2UI_Write_Function ignoreWrites = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};
    LV2UI_Widget widget = nullptr;
    // The editor itself is passed as the controller, and any writes from the UI are discarded.
    handle = descriptor->instantiate (descriptor, lilv_node_as_uri (lilv_plugin_get_uri (host.getPlugin())),
                                      lilv_node_as_uri (lilv_ui_get_bundle_uri (&ui)), ignoreWrites, this,
                                      &widget, features.data());
    if (handle == nullptr || widget == nullptr)
    {
        error = "the plug-in refused to open its window";
        return;
    }

    // extension_data is optional, so it is called only when present.
    if (descriptor->extension_data != nullptr)
        idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
    if (idleInterface == nullptr)
        error = "the UI has no idle interface";
}

LilvEditor::~LilvEditor()
{
    // The timer stops first so that idle is never called on a cleaned-up handle. cleanup runs
    // before dlclose because its code lives in the library.
    stopTimer();
    if (handle != nullptr)
        descriptor->cleanup (handle);
    if (library != nullptr)
        dlclose (library);
}

void LilvEditor::timerCallback()
{
    // Both are checked because a failed open can leave the handle set with no idle interface.
    if (handle != nullptr && idleInterface != nullptr)
        idleInterface->idle (handle);
}
