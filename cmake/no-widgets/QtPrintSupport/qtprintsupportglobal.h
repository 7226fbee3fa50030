// Found before Qt's own header in the layers below the windows (cmake/Layers.cmake).
#error "A printing header below the ui layer: printing windows go in a ui/ folder"
