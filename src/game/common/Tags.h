/*
 * Gives each object tag one spelling, shared by the code that sets or tests it. CounterController,
 * for one, accepts food from objects tagged Player or Worker and ignores other tags.
 */
#pragma once
// Object tags the game recognises.
namespace game {

struct Tags {
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* Worker = "Worker";
    static constexpr const char* Robot = "Robot";
    static constexpr const char* Customer = "Customer";
    static constexpr const char* Table = "Table";
    static constexpr const char* TrashBox = "TrashBox";
    static constexpr const char* Car = "Car";
    static constexpr const char* VIPCar = "VIPCar";
    static constexpr const char* SofaTable = "SofaTable";
    static constexpr const char* FoodTable = "FoodTable";
};

}  // namespace game
