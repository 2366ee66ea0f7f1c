/*
 * Runs a panel's show and hide requests: the arguments are stored first, then the handlers and the
 * activation or deactivation follow. Show handlers run before the object is activated, and hide
 * handlers after it is deactivated.
 */
#include "src/panel_manager/v_base_panel.h"

#include <utility>

#include "src/util/device_manager.h"

bool VBasePanel::isShowing() const {
    return Object().ActiveSelf();
}

VBasePanel& VBasePanel::ShowPanel(PanelArgs args) {
    // Stored before the handlers run, so that they can read the arguments of this request.
    showArgs = std::move(args);
    _showPanelAction.Invoke();
    Show();
    return *this;
}

VBasePanel& VBasePanel::HidePanel(PanelArgs args) {
    hideArgs = std::move(args);
    Hide();
    _hidePanelAction.Invoke();
    return *this;
}

VBasePanel& VBasePanel::OnPanelShow(PanelAction action, bool isEmpty) {
    if (isEmpty) {
        _showPanelAction.Clear();
    }
    _showPanelAction.Add(std::move(action));
    return *this;
}

VBasePanel& VBasePanel::OnPanelHide(PanelAction action, bool isEmpty) {
    if (isEmpty) {
        _hidePanelAction.Clear();
    }
    _hidePanelAction.Add(std::move(action));
    return *this;
}

void VBasePanel::Show() {
    // Adapt itself sets hadAdapt, so an override must set it or call the base, or it runs at every
    // showing.
    if (!hadAdapt) {
        const VellFramework::DeviceManager* device = VellFramework::DeviceManager::VInstance();
        Adapt(device ? device->GetDeviceType() : VellFramework::DeviceInfo::CurrentDeviceDpi());
    }
    Object().SetActive(true);
}

void VBasePanel::Hide() {
    Object().SetActive(false);
}

void VBasePanel::Adapt(VellFramework::DeviceInfo::DeviceDPIType /*dpiType*/) {
    hadAdapt = true;
}
