gh2_bench(net_round_trip DEPS gh2_platform_net)
