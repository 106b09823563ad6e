# While the shared services are stand-ins inside the app library, env needs app after it.
target_link_libraries(app_platzierung_test PRIVATE env app)
