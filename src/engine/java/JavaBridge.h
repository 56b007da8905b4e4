#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine::Java {

/// A Java class or object on the other side of the bridge.
class Object {
public:
    Object(std::string className, bool isClass) : className(std::move(className)), isClass(isClass) {}
    virtual ~Object() = default;

    /// The full name of its class, dotted ("com.corvane.android.DeviceTool").
    const std::string& ClassName() const { return className; }
    bool IsClass() const { return isClass; }

private:
    std::string className;
    bool isClass;
};

class Proxy;

/// An argument or a result. The empty alternative is Java's null.
using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, std::shared_ptr<Object>,
                           std::shared_ptr<Proxy>>;
using Arguments = std::vector<Value>;

/// What a call gives back.
enum class Returns { Void, Bool, Float, Text, Object };

/// Implements a Java interface. Java calls its methods on threads of its own; Invoke runs there, so it must only
/// hand the call over.
class Proxy : public std::enable_shared_from_this<Proxy> {
public:
    explicit Proxy(std::string interfaceName) : interfaceName(std::move(interfaceName)) {}
    virtual ~Proxy() = default;

    /// The full name of the interface it implements.
    const std::string& InterfaceName() const { return interfaceName; }

    /// Java texts arrive as texts, its numbers and booleans as the same kinds, other objects as Object handles.
    virtual void Invoke(std::string_view method, const Arguments& arguments) = 0;

private:
    std::string interfaceName;
};

/// The engine's way into Java: JNI on the phone, a stand-in elsewhere. A failing call (a missing class or method, a
/// Java exception) throws an Error. For the main thread.
class Bridge {
public:
    virtual ~Bridge() = default;

    virtual std::shared_ptr<Object> FindClass(std::string_view className) = 0;
    virtual Value CallStatic(const Object& javaClass, std::string_view method, const Arguments& arguments,
                             Returns returns) = 0;
    virtual Value Call(const Object& object, std::string_view method, const Arguments& arguments, Returns returns) = 0;
    virtual std::string ToString(const Object& object) = 0;

    /// The installed bridge; throws when there is none.
    static Bridge& Current();

    /// Takes the place of the bridge before; the old one is destroyed at once.
    static void Install(std::unique_ptr<Bridge> bridge);
    static bool IsInstalled();
};

/// The text of a value; empty for null, and for anything that is not a text.
std::string TextOf(const Value& value);

/// False, 0 and 0.0 for null or a value of another kind, but for the numbers, which convert.
bool BoolOf(const Value& value);
int64_t IntegerOf(const Value& value);
double NumberOf(const Value& value);

/// A readable form, for logs and tests: texts quoted, null as null, proxies by their interface.
std::string Describe(const Value& value);

}  // namespace Engine::Java
