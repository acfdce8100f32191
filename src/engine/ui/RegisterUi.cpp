/*
 * Enters the UI components in the shared ComponentRegistry, each under its class name. Panel has
 * its own entry although it adds nothing to Image; Graphic, the base of Image, has none.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<Image>("Image");
    r.Register<Panel>("Panel");
    r.Register<Text>("Text");
    r.Register<WorldText>("WorldText");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
}

}  // namespace engine
