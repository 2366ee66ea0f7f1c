#pragma once

// Makes the developer tools' component types known to templates; called before content loads.
void RegisterToolsComponents();
