# profile_tests: added with the readers
