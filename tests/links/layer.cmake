# links_tests: added with the layer
