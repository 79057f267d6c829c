#pragma once
// Every class whose objects are saved with their class identifier and recreated from it enters the
// object factory registry here, under "classId-interfaceId".

namespace Orvel::Audio::Plugin {

// Registers every serializable class of the framework that this library contains, in a fixed order.
// Runs its work once per process; later calls return at once. True when every key is registered
// afterwards (a class may have registered itself from its own unit first).
bool RegisterSerializableClasses();

// How many registrations RegisterSerializableClasses makes.
int GetSerializableClassRegistrationCount();

}  // namespace Orvel::Audio::Plugin
