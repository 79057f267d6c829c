#pragma once
// Every function-object class is registered with the object factory registry while the library
// loads. Registration lives in one function that names each class, and every header of the three
// function interfaces runs it from a static initialiser: whatever part of the program can hold a
// function object therefore links all the factories, even from a static library.

namespace Orvel::Math {

// Registers each function-object class under its class identifier and interface identifier.
// Runs its work once; later calls return at once. Returns true.
bool RegisterFunctionClasses();

namespace Detail {
inline const bool gFunctionClassesRegistered = RegisterFunctionClasses();
}  // namespace Detail

}  // namespace Orvel::Math
