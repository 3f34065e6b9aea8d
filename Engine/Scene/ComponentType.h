#pragma once

#include "Engine/Scene/Component.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace Tavrin::Engine {

// What the scene knows about one concrete class of component: how to copy it, and which classes it can stand in for.
// The latter is found out once for each pair, which makes looking a component up a table read rather than a cast.
class ComponentType {
public:
    template <class T>
    static ComponentType& Of() {
        static ComponentType type(Copy<T>);
        return type;
    }

    // `component` is any component of this type.
    template <class Base>
    bool Is(const Component& component) {
        static const std::size_t question = questionsAsked++;
        if (question >= answers.size())
            answers.resize(question + 1, Answer::Unknown);
        if (answers[question] == Answer::Unknown)
            answers[question] = dynamic_cast<const Base*>(&component) ? Answer::Yes : Answer::No;
        return answers[question] == Answer::Yes;
    }

    // Gives nothing for a class that cannot be copied.
    std::unique_ptr<Component> (*const copy)(const Component&);

private:
    enum class Answer : char { Unknown, No, Yes };

    explicit ComponentType(decltype(copy) copyFunction) : copy(copyFunction) {}

    template <class T>
    static std::unique_ptr<Component> Copy([[maybe_unused]] const Component& original) {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::make_unique<T>(static_cast<const T&>(original));
        else
            return nullptr;
    }

    static inline std::size_t questionsAsked = 0;

    std::vector<Answer> answers;
};

} // namespace Tavrin::Engine
