/*
 * Passes a call by name to the receiver on an active top-level object, and reports whether it was
 * taken.
 */
#include "Engine/Scene/MessageReceiver.h"

#include "Engine/Scene/Scene.h"

namespace Tavrin::Engine {

bool MessageReceiver::Send(std::string_view objectName, std::string_view entry, const std::string& argument) {
    const SceneObject* object = Scene::FindRoot(objectName);
    MessageReceiver* receiver = object ? object->Get<MessageReceiver>() : nullptr;
    return receiver && receiver->OnMessage(entry, argument);
}

} // namespace Tavrin::Engine
