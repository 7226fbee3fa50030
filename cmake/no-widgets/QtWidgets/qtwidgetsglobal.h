// Found before Qt's own header in the layers below the windows (cmake/Layers.cmake).
#error "A widget header below the ui layer: windows and dialogs go in a ui/ folder"
